// The "Aktivace CZ" button: every press installs the translation again.
#include "handlers.h"
#include "install_translation.h"
#include "vrelok.h"

using namespace adsk::core;

namespace vrelok {

void CmdCreatedEventHandler::notify(const Ptr<CommandCreatedEventArgs>& eventArgs) {
  atHandlerBoundary("the Czech command's created handler", [&] { wireExecuteHandler(eventArgs, &cmdExecuteHandler); });
}

void CmdExecuteEventHandler::notify(const Ptr<CommandEventArgs>& /*eventArgs*/) {
  atHandlerBoundary("the Czech command's execute handler", [] { InstallTranslation(true); });
}

}  // namespace vrelok
