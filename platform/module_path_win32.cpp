#include <windows.h>

#include "module_path.h"
#include "text_win32.h"

namespace platform {

std::string modulePathOf(const void* address) {
  HMODULE module = nullptr;
  // UNCHANGED_REFCOUNT: the module stays as loaded, so there is no handle to give back.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &module))
    return std::string();
  // Long paths are allowed: grow the buffer until the name fits.
  for (DWORD size = MAX_PATH;; size *= 2) {
    std::wstring buf(size, L'\0');
    DWORD n = GetModuleFileNameW(module, &buf[0], size);
    if (n == 0) return std::string();
    if (n < size) {
      buf.resize(n);
      return narrow(buf);
    }
    if (size >= 32768) return std::string();
  }
}

}  // namespace platform
