#include <windows.h>

#include "splash_class.h"

namespace vrelok {

void unregisterSplashWindowClass() {
  // Registered under the host's main module, so that is where it is removed.
  UnregisterClassA("SplashScreen", GetModuleHandleA(nullptr));
}

}  // namespace vrelok
