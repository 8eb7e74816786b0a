/*
 * Defines the flag that lets the online work run once, and the static handler objects whose
 * addresses the host keeps.
 */
#include "handlers.h"
#include "vrelok.h"

namespace vrelok {

bool onlineWorkDone = false;

OnlineStatusChangedHandler onlineStatusChangedHandler;
CmdCreatedEventHandler cmdCreatedHandler;
CmdExecuteEventHandler cmdExecuteHandler;

}  // namespace vrelok
