// The new-version button's handlers.
#include "../addin/handlers.h"

using namespace adsk::core;

namespace vrelok {

void QuickCmdCreatedEventHandler::notify(const Ptr<CommandCreatedEventArgs>& eventArgs) {
  wireExecuteHandler(eventArgs, &quickCmdExecuteHandler);
}

void QuickCmdExecuteEventHandler::notify(const Ptr<CommandEventArgs>& /*eventArgs*/) {
  // The question and the download arrive with the update client.
}

}  // namespace vrelok
