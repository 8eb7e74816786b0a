#pragma once

namespace vrelok {

// Unregisters the progress window's class from the host process; harmless
// when no progress window was ever shown.
void unregisterSplashWindowClass();

}  // namespace vrelok
