#pragma once
// The thin operating-system layer. Paths and texts are UTF-8 everywhere; the
// Windows implementation converts to UTF-16 at the API. The POSIX one maps the
// same meaning as closely as it can.
#include <memory>
#include <string>

namespace platform {

std::string currentDirectory();
bool setCurrentDirectory(const std::string& path);

// Folder of the running executable (not of a loaded module).
std::string executableDirectory();

// Value of an environment variable; empty when unset.
std::string environment(const std::string& name);
// Sets (or, with an empty value, removes) a variable of this process.
bool setEnvironment(const std::string& name, const std::string& value);

bool isDirectory(const std::string& path);
// Every missing folder of the path; on failure platform::lastSystemError() says why.
bool makeDirectories(const std::string& path);

// A loaded code module (DLL / shared object), unloaded when destroyed.
class Module {
 public:
  // Empty Module and a reason in *error when the module cannot be loaded.
  static Module load(const std::string& path, std::string* error);
  Module() = default;
  Module(Module&&) noexcept;
  Module& operator=(Module&&) noexcept;
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  explicit operator bool() const { return handle_ != nullptr; }
  // Address of an exported symbol, or null.
  void* symbol(const char* name) const;
  void unload();
  void* handle() const { return handle_; }

 private:
  void* handle_ = nullptr;
};

// Lets the shell open a file, folder or address (verb "open"); showCommand is
// the Windows show mode (1 normal, 4 without activating). False when the shell
// refused. Under the simulated host the call is recorded, not carried out.
bool shellOpen(const std::string& file, int showCommand);

// For the simulated host: the module's shell opens go to recorder instead of
// the shell. False when the module makes no shell calls.
using ShellOpenRecorder = void (*)(const char* verb, const char* file, int showCommand);
bool interceptShellOpen(const Module& module, ShellOpenRecorder recorder);

// File name ending of loadable modules: ".dll" or ".so".
const char* moduleSuffix();

// True under Wine, which keeps no creation times and lets root write anything.
bool runningUnderWine();

bool stdinIsTerminal();
// Console output takes UTF-8 bytes as they are.
void useUtf8Console();

}  // namespace platform
