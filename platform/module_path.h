#pragma once
// The file of a loaded code module, found from an address inside it, so that a
// module (an add-in) can find files beside itself whichever program loaded it.
#include <string>

namespace platform {

// Full path (UTF-8) of the module that contains address; empty when none does.
// POSIX: the path the module was loaded by (the host loads add-ins by full path).
std::string modulePathOf(const void* address);

}  // namespace platform
