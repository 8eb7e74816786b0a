/*
 * POSIX side of the operating-system layer: directory and environment calls map onto libc, Module
 * holds one dlopen handle that unload closes and clears, and shellOpen either hands the request to
 * a recorder exported by the host process or runs xdg-open and waits for it.
 */
#include <dlfcn.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform.h"

namespace platform {

std::string currentDirectory() {
  std::vector<char> buf(PATH_MAX);
  return getcwd(buf.data(), buf.size()) ? std::string(buf.data()) : std::string();
}

bool setCurrentDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

std::string executableDirectory() {
  std::vector<char> buf(PATH_MAX + 1);
  // readlink writes no terminator, so at most PATH_MAX bytes are read and the length n builds the
  // string; /usr/bin/tool gives /usr/bin.
  ssize_t n = readlink("/proc/self/exe", buf.data(), PATH_MAX);
  if (n <= 0) return std::string();
  std::string path(buf.data(), static_cast<size_t>(n));
  return path.substr(0, path.rfind('/'));
}

std::string environment(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? std::string(v) : std::string();
}

bool setEnvironment(const std::string& name, const std::string& value) {
  return (value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1)) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Module Module::load(const std::string& path, std::string* error) {
  Module m;
  // RTLD_NOW resolves every symbol at load, so a missing one fails here with a dlerror reason
  // rather than at first call; RTLD_LOCAL keeps the module's symbols out of the global scope.
  m.handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m.handle_ && error) *error = dlerror();
  return m;
}
void* Module::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }
void Module::unload() {
  if (handle_) dlclose(std::exchange(handle_, nullptr));
}

extern "C" char** environ;

bool shellOpen(const std::string& file, int showCommand) {
  // The simulated host, when present, records shell opens (see interceptShellOpen).
  using Recorder = void (*)(const char*, const char*, int);
  // RTLD_DEFAULT searches the global scope of the process, so the hook is found only when the host
  // program exports it.
  if (auto hook = reinterpret_cast<Recorder>(dlsym(RTLD_DEFAULT, "fusionsim_shell_open"))) {
    hook("open", file.c_str(), showCommand);
    return true;
  }
  pid_t pid = 0;
  char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(file.c_str()), nullptr};
  // posix_spawnp searches PATH; the result is true only when xdg-open itself exited with status 0.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Natively the recorder is found by name in the host process: nothing to patch.
bool interceptShellOpen(const Module& module, ShellOpenRecorder /*recorder*/) { return static_cast<bool>(module); }

const char* moduleSuffix() { return ".so"; }

bool runningUnderWine() { return false; }

bool stdinIsTerminal() { return isatty(0) == 1; }
void useUtf8Console() {}

}  // namespace platform
