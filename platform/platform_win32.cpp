#include <windows.h>
#include <io.h>

#include <utility>
#include <vector>

#include "platform.h"
#include "text_win32.h"

namespace platform {

std::string currentDirectory() {
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring buf(n, L'\0');
  n = GetCurrentDirectoryW(n, &buf[0]);
  buf.resize(n);
  return narrow(buf);
}

bool setCurrentDirectory(const std::string& path) { return SetCurrentDirectoryW(widen(path).c_str()) != 0; }

std::string executableDirectory() {
  std::wstring buf(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, &buf[0], static_cast<DWORD>(buf.size()));
  buf.resize(n);
  std::string path = narrow(buf);
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string environment(const std::string& name) {
  std::wstring wname = widen(name);
  DWORD n = GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
  if (n == 0) return std::string();
  std::wstring buf(n, L'\0');
  n = GetEnvironmentVariableW(wname.c_str(), &buf[0], n);
  buf.resize(n);
  return narrow(buf);
}

bool isDirectory(const std::string& path) {
  DWORD a = GetFileAttributesW(widen(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool makeDirectories(const std::string& path) {
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/' && path[pos] != '\\') continue;
    std::string part = path.substr(0, pos);
    if (part.size() == 2 && part[1] == ':') continue;  // a drive
    if (!CreateDirectoryW(widen(part).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return isDirectory(path);
}

Module Module::load(const std::string& path, std::string* error) {
  Module m;
  std::wstring wpath = widen(path);
  for (auto& c : wpath)
    if (c == L'/') c = L'\\';
  std::wstring full(32768, L'\0');
  DWORD n = GetFullPathNameW(wpath.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
  if (n > 0 && n < full.size()) full.resize(n), wpath = full;
  // The module's own folder is searched for its dependencies, as the host does.
  m.handle_ = LoadLibraryExW(wpath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!m.handle_ && error) *error = systemMessage(GetLastError());
  return m;
}
Module::Module(Module&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
Module& Module::operator=(Module&& o) noexcept {
  if (this != &o) {
    unload();
    handle_ = std::exchange(o.handle_, nullptr);
  }
  return *this;
}
Module::~Module() { unload(); }
void* Module::symbol(const char* name) const {
  return handle_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name)) : nullptr;
}
void Module::unload() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(std::exchange(handle_, nullptr)));
}

const char* moduleSuffix() { return ".dll"; }

bool stdinIsTerminal() { return _isatty(_fileno(stdin)) != 0; }
void useUtf8Console() { SetConsoleOutputCP(CP_UTF8); }

}  // namespace platform
