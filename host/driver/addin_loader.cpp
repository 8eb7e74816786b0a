/*
 * Reads an add-in's manifest and loads its module the way the host would, then calls the module's
 * run and stop. locate turns an add-in folder or a module file into the folder, the add-in name
 * and the module path; readManifest checks the manifest found from them, and LoadedAddin::load
 * checks it before loading the module, resolving both entry points and routing its shell opens to
 * the simulator.
 */
#include "addin_loader.h"

#include <exception>
#include <optional>
#include <string>

#include "fs.h"
#include "fusionsim/Simulator.h"
#include "json_reader.h"
#include "text_file.h"

namespace fusionsim {
namespace {

std::string lastPart(std::string path) {
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Where an add-in lies, from a folder or a module file.
struct Place {
  std::string dir, name, modulePath;
};

Place locate(const std::string& folder) {
  const std::string suffix = platform::moduleSuffix();
  Place p;
  // A path ending in the module suffix, compared case-sensitively, is the module file itself;
  // anything else is taken as the folder.
  if (endsWith(folder, suffix)) {
    p.modulePath = folder;
    size_t cut = folder.find_last_of("/\\");
    p.dir = cut == std::string::npos ? "." : folder.substr(0, cut);
    const std::string file = lastPart(folder);
    p.name = file.substr(0, file.size() - suffix.size());
  } else {
    p.dir = folder;
    while (p.dir.size() > 1 && (p.dir.back() == '/' || p.dir.back() == '\\')) p.dir.pop_back();
    p.name = lastPart(p.dir);
    p.modulePath = p.dir + "/" + p.name + suffix;
  }
  return p;
}

// True when a supportedOS text ("windows", "mac", "windows|mac") names windows.
bool namesWindows(const std::string& systems) {
  size_t start = 0;
  for (;;) {
    const size_t bar = systems.find('|', start);
    // Each part between bars must equal "windows" exactly: "windows|mac" matches on its first
    // part, while "Windows", " windows" or an empty text do not.
    if (systems.compare(start, bar == std::string::npos ? std::string::npos : bar - start, "windows") == 0) return true;
    if (bar == std::string::npos) return false;
    start = bar + 1;
  }
}

}  // namespace

bool readManifest(const std::string& folder, AddinManifest* manifest, std::string* why) {
  const Place place = locate(folder);
  const std::string file = place.name + ".manifest";
  const std::string path = place.dir + "/" + file;
  auto refuse = [&](const std::string& reason) {
    if (why) *why = "add-in " + place.dir + " refused: " + file + " " + reason;
    return false;
  };
  const std::optional<std::string> text = platform::readFile(path);
  // A failed read does not say why, so the path is examined to choose among missing, not a file
  // and unreadable.
  if (!text) {
    if (!platform::pathExists(path)) return refuse("is missing");
    return refuse(platform::isRegularFile(path) ? "cannot be read" : "is not a file");
  }
  json::Value root;
  std::string error;
  if (!json::parse(*text, &root, &error)) return refuse("is not JSON (" + error + ")");
  if (root.kind != json::Value::Kind::Object) return refuse("is not a JSON object");
  const json::Value* type = root.find("type");
  if (!type || !type->isString("addin")) return refuse("does not say \"type\": \"addin\"");
  const json::Value* systems = root.find("supportedOS");
  if (!systems || systems->kind != json::Value::Kind::String || !namesWindows(systems->text))
    return refuse("does not name windows in \"supportedOS\"");
  const json::Value* startup = root.find("runOnStartup");
  // Anything but the JSON value true, including the string "true" or a missing key, leaves the
  // add-in off at startup.
  if (manifest) manifest->runOnStartup = startup && startup->kind == json::Value::Kind::Boolean && startup->boolean;
  return true;
}

std::string addinContext(bool startup) {
  return std::string("{\"startup\":") + (startup ? "true" : "false") + ",\"debugging\":false}";
}

std::unique_ptr<LoadedAddin> LoadedAddin::load(const std::string& folder, std::string* error) {
  if (!readManifest(folder, nullptr, error)) return nullptr;
  const Place place = locate(folder);
  const std::string& modulePath = place.modulePath;
  auto addin = std::make_unique<LoadedAddin>();
  std::string reason;
  addin->module_ = platform::Module::load(modulePath, &reason);
  if (!addin->module_) {
    if (error) *error = "cannot load " + modulePath + ": " + reason;
    return nullptr;
  }
  addin->run_ = reinterpret_cast<Entry>(addin->module_.symbol("run"));
  addin->stop_ = reinterpret_cast<Entry>(addin->module_.symbol("stop"));
  if (!addin->run_ || !addin->stop_) {
    if (error) *error = modulePath + " does not export run and stop";
    return nullptr;
  }
  // Links and folders the add-in opens are shown, not opened.
  platform::interceptShellOpen(addin->module_, &fusionsim_shell_open);
  // Name and folder are set only once the module and both entry points are in place.
  addin->name_ = place.name;
  addin->folder_ = place.dir;
  return addin;
}

bool LoadedAddin::call(Entry entry, const char* what) {
  // Only run is told it is a startup; stop always receives "startup": false.
  const std::string context = addinContext(entry == run_);
  try {
    return entry(context.c_str());
  } catch (const std::exception& e) {
    // Caught so that an exception leaving the add-in ends this call as false and is reported,
    // instead of ending fusion-sim.
    reportEscapedException(name_ + "." + what, e.what());
  } catch (...) {
    reportEscapedException(name_ + "." + what, "unknown exception");
  }
  return false;
}

bool LoadedAddin::run() { return call(run_, "run"); }
bool LoadedAddin::stop() { return call(stop_, "stop"); }

}  // namespace fusionsim
