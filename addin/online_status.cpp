// The first online report after loading is the add-in's one automatic moment
// of work: install into a new host build, then ask for a newer localization.
#include "handlers.h"
#include "install_translation.h"
#include "version_check.h"
#include "vrelok.h"

using namespace adsk::core;

namespace vrelok {

void OnlineStatusChangedHandler::notify(const Ptr<ApplicationEventArgs>& eventArgs) {
  atHandlerBoundary("the online-status handler", [&] {
    if (!eventArgs) return;
    if (eventArgs->isOffLine()) return;
    if (onlineWorkDone) return;
    // Set before the work starts, so a report during a modal message box starts nothing.
    onlineWorkDone = true;
    InstallTranslation(false);
    CheckNewVersion();
  });
}

}  // namespace vrelok
