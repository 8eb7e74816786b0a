/*
 * Reports a missing host object with the host's own last-error text, and drops the passed
 * reference before any message box.
 */
#include "session.h"

using namespace adsk::core;

namespace vrelok {

bool reportIfMissing(Ptr<Base> object) {
  const bool present = static_cast<bool>(object);
  object = nullptr;
  if (present) return true;
  if (app && ui) {
    std::string description;
    app->getLastError(&description);
    ui->messageBox(description, "", OKButtonType, NoIconIconType);
  }
  return false;
}

}  // namespace vrelok
