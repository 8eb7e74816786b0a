#pragma once
// Loads an add-in the way the host does and calls its entry points, reporting
// an exception that escapes them as the host would.
#include <memory>
#include <string>

#include "../../platform/platform.h"

namespace fusionsim {

// What the host takes from an add-in's manifest.
struct AddinManifest {
  bool runOnStartup = false;
};

// Reads the add-in's manifest as the host does before it loads the module:
// <Folder>/<Folder>.manifest, or for a module file the manifest beside it
// named after the module. False, and one line naming the folder in *why, when
// the host refuses the add-in: the manifest is missing, is not a JSON object,
// lacks "type": "addin", or its supportedOS does not name windows (the
// simulated host stands for the Windows one on every system).
bool readManifest(const std::string& folder, AddinManifest* manifest, std::string* why);

class LoadedAddin {
 public:
  // folder: the add-in folder (the module inside is named after it), or the
  // module file itself. Null and a reason in *error when it cannot be loaded,
  // also when readManifest refuses it.
  static std::unique_ptr<LoadedAddin> load(const std::string& folder, std::string* error);

  const std::string& name() const { return name_; }
  const std::string& folder() const { return folder_; }
  void* moduleHandle() const { return module_.handle(); }
  // The entry point's result; false when an exception escaped it.
  bool run();
  bool stop();

  LoadedAddin() = default;

 private:
  using Entry = bool (*)(const char*);
  bool call(Entry entry, const char* what);
  platform::Module module_;
  std::string name_, folder_;
  Entry run_ = nullptr, stop_ = nullptr;
};

// The context text the host passes to run and stop.
std::string addinContext(bool startup);

}  // namespace fusionsim
