/*
 * Windows side of the operating-system layer: UTF-8 arguments are widened to UTF-16 for each call
 * and results narrowed back. Module wraps LoadLibraryExW, GetProcAddress and FreeLibrary. For the
 * simulated host, interceptShellOpen rewrites a loaded module's import slots for ShellExecuteW and
 * ShellExecuteA, so that module's shell opens reach the recorder in shellRecorder instead of the
 * shell.
 */
#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform.h"
#include "text_win32.h"

namespace platform {

std::string currentDirectory() {
  // The first call, with no buffer, returns the length including the terminator; the second
  // returns the length without it, which the resize keeps.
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
  // Zero means the variable is unset; otherwise n counts the terminator, which the second call's
  // return leaves out.
  if (n == 0) return std::string();
  std::wstring buf(n, L'\0');
  n = GetEnvironmentVariableW(wname.c_str(), &buf[0], n);
  buf.resize(n);
  return narrow(buf);
}

bool setEnvironment(const std::string& name, const std::string& value) {
  return SetEnvironmentVariableW(widen(name).c_str(), value.empty() ? nullptr : widen(value).c_str()) != 0;
}

bool isDirectory(const std::string& path) {
  DWORD a = GetFileAttributesW(widen(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

Module Module::load(const std::string& path, std::string* error) {
  Module m;
  std::wstring wpath = widen(path);
  for (auto& c : wpath)
    if (c == L'/') c = L'\\';
  std::wstring full(32768, L'\0');
  // GetFullPathNameW makes the path absolute, so dependencies are searched beside the module; when
  // it fails or the result does not fit, the slash-converted path is used as given.
  DWORD n = GetFullPathNameW(wpath.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
  if (n > 0 && n < full.size()) full.resize(n), wpath = full;
  // The module's own folder is searched for its dependencies, as the host does.
  m.handle_ = LoadLibraryExW(wpath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!m.handle_ && error) *error = systemMessage(GetLastError());
  return m;
}
void* Module::symbol(const char* name) const {
  return handle_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name)) : nullptr;
}
void Module::unload() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(std::exchange(handle_, nullptr)));
}

bool shellOpen(const std::string& file, int showCommand) {
  HINSTANCE r = ShellExecuteW(nullptr, L"open", widen(file).c_str(), nullptr, nullptr, showCommand);
  // ShellExecuteW signals success with a value above 32.
  return reinterpret_cast<INT_PTR>(r) > 32;
}

namespace {

// One recorder serves every intercepted module: each interceptShellOpen call replaces it, and the
// replacements read it at call time.
ShellOpenRecorder shellRecorder = nullptr;

HINSTANCE WINAPI recordShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR, INT show) {
  if (shellRecorder) shellRecorder(narrow(verb ? verb : L"").c_str(), narrow(file ? file : L"").c_str(), show);
  // Above 32, so the module sees the shell accept the open though nothing is started.
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));  // above 32: success
}

HINSTANCE WINAPI recordShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT show) {
  if (shellRecorder) {
    // The ANSI call carries code-page text; the recorder takes UTF-8.
    auto toUtf8 = [](LPCSTR s) {
      if (!s || !*s) return std::string();
      int n = MultiByteToWideChar(CP_ACP, 0, s, -1, nullptr, 0);
      std::wstring w(static_cast<size_t>(n), L'\0');
      MultiByteToWideChar(CP_ACP, 0, s, -1, &w[0], n);
      // n counts the terminator that the -1 length takes in, so it is dropped; a failed conversion
      // gives an empty string.
      w.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
      return narrow(w);
    };
    shellRecorder(toUtf8(verb).c_str(), toUtf8(file).c_str(), show);
  }
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

// Points one entry of the module's import table at a replacement.
bool patchImport(HMODULE module, const char* dll, const char* function, void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(module);
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!dir.VirtualAddress) return false;
  bool patched = false;
  // The descriptor list ends with a zero Name; a DLL name compares without case, and a descriptor
  // without a name table (OriginalFirstThunk) cannot be searched.
  for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
    if (_stricmp(reinterpret_cast<char*>(base + imp->Name), dll) != 0 || !imp->OriginalFirstThunk) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
    // Name and slot tables run in parallel, so the slot at the same index holds the bound address;
    // ordinal imports have no name to match and are passed over.
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<char*>(byName->Name), function) != 0) continue;
      DWORD old = 0;
      // The slot may lie in read-only memory: it is made writable for the write and its old
      // protection restored; if that fails, the entry stays as it was.
      if (!VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &old)) continue;
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), old, &old);
      patched = true;
    }
  }
  return patched;
}

}  // namespace

bool interceptShellOpen(const Module& module, ShellOpenRecorder recorder) {
  if (!module) return false;
  // The recorder is set before patching and stays set even when no import matched.
  shellRecorder = recorder;
  HMODULE m = static_cast<HMODULE>(module.handle());
  bool w = patchImport(m, "shell32.dll", "ShellExecuteW", reinterpret_cast<void*>(&recordShellExecuteW));
  bool a = patchImport(m, "shell32.dll", "ShellExecuteA", reinterpret_cast<void*>(&recordShellExecuteA));
  // Both the wide and the ANSI entry are tried; true when either was rewritten.
  return w || a;
}

const char* moduleSuffix() { return ".dll"; }

bool runningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

bool stdinIsTerminal() { return _isatty(_fileno(stdin)) != 0; }
void useUtf8Console() { SetConsoleOutputCP(CP_UTF8); }

}  // namespace platform
