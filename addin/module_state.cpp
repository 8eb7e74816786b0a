#include "handlers.h"
#include "vrelok.h"

namespace vrelok {

adsk::core::Ptr<adsk::core::Application> app;
adsk::core::Ptr<adsk::core::UserInterface> ui;
bool onlineWorkDone = false;

OnlineStatusChangedHandler onlineStatusChangedHandler;
CmdCreatedEventHandler cmdCreatedHandler;
CmdExecuteEventHandler cmdExecuteHandler;
QuickCmdCreatedEventHandler quickCmdCreatedHandler;
QuickCmdExecuteEventHandler quickCmdExecuteHandler;

}  // namespace vrelok
