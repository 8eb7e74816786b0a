/*
 * Defines the state the add-in's files share: the host objects run looks up, the start count (0
 * until run sets it) and one instance of each event handler, whose addresses the host keeps.
 */
#include "handlers.h"
#include "tondrel.h"

namespace tondrel {

adsk::core::Ptr<adsk::core::Application> app;
adsk::core::Ptr<adsk::core::UserInterface> ui;
adsk::core::Ptr<adsk::core::Palette> guidePalette;
int32_t startCount = 0;

CmdCreatedEventHandler cmdCreatedEventHandler;
CmdExecuteEventHandler cmdExecuteEventHandler;
CmdEshopCreatedEventHandler cmdEshopCreatedEventHandler;
CmdEshopExecuteEventHandler cmdEshopExecuteEventHandler;
OnlineStatusChangedHandler onlineStatusChangedHandler;
GuideHTMLEventHandler guideHTMLEventHandler;
GuideFirstStartsHTMLEventHandler guideFirstStartsHTMLEventHandler;

}  // namespace tondrel
