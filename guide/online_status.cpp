// During the first starts, every report that the host is online shows the
// guide again, for as long as the module stays loaded.
#include "handlers.h"
#include "tondrel.h"

using namespace adsk::core;

namespace tondrel {

void OnlineStatusChangedHandler::notify(const Ptr<ApplicationEventArgs>& eventArgs) {
  if (!eventArgs || eventArgs->isOffLine()) return;
  if (opensGuideByItself(startCount)) showTeachPalette(&guideFirstStartsHTMLEventHandler);
}

}  // namespace tondrel
