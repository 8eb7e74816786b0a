// A minimal add-in for the driver's own tests: its run opens a link through
// the shell, as the add-ins do, and reports what its context said.
#include <stdexcept>
#include <string>

#include <Core/CoreAll.h>
#include "platform.h"

extern "C" XI_EXPORT bool run(const char* context) {
  platform::shellOpen("https://example.invalid/guide?lang=CSY&lic=ž", 1);
  adsk::core::Application::get()->userInterface()->messageBox(context ? context : "(no context)");
  return true;
}

extern "C" XI_EXPORT bool stop(const char*) { throw std::runtime_error("the probe refuses to stop"); }
