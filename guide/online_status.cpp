// During the first starts, every report that the host is online shows the
// guide again, for as long as the module stays loaded.
#include "handlers.h"
#include "tondrel.h"

using namespace adsk::core;

namespace tondrel {

// Nobody asked for the guide here: a failure is only the developer's to know.
void OnlineStatusChangedHandler::notify(const Ptr<ApplicationEventArgs>& eventArgs) {
  runGuarded("the online-status handler", Audience::Developer, [&] {
    if (!eventArgs || eventArgs->isOffLine()) return;
    if (opensGuideByItself(startCount)) showTeachPalette(&guideFirstStartsHTMLEventHandler);
  });
}

}  // namespace tondrel
