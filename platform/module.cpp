// Ownership of a loaded module; loading and unloading are per system.
#include <utility>

#include "platform.h"

namespace platform {

Module::Module(Module&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}

Module& Module::operator=(Module&& o) noexcept {
  if (this != &o) {
    unload();
    handle_ = std::exchange(o.handle_, nullptr);
  }
  return *this;
}

Module::~Module() { unload(); }

}  // namespace platform
