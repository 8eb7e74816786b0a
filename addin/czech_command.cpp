// The "Aktivace CZ" button: every press installs the translation again.
#include "handlers.h"
#include "install_translation.h"
#include "vrelok.h"

using namespace adsk::core;

namespace vrelok {

void CmdCreatedEventHandler::notify(const Ptr<CommandCreatedEventArgs>& eventArgs) {
  wireExecuteHandler(eventArgs, &cmdExecuteHandler);
}

void CmdExecuteEventHandler::notify(const Ptr<CommandEventArgs>& /*eventArgs*/) { InstallTranslation(true); }

}  // namespace vrelok
