/*
 * Finds the loaded shared object that contains an address and returns its path through dladdr.
 */
#include <dlfcn.h>

#include "module_path.h"

namespace platform {

std::string modulePathOf(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return std::string();
  return info.dli_fname;
}

}  // namespace platform
