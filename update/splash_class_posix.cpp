#include "splash_class.h"

namespace vrelok {

// The headless progress window registers nothing.
void unregisterSplashWindowClass() {}

}  // namespace vrelok
