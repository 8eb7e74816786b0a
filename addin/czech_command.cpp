// The "Aktivace CZ" button: every press installs the translation again.
#include "../installer/install_translation.h"
#include "handlers.h"
#include "vrelok.h"

using namespace adsk::core;

namespace vrelok {

void wireExecuteHandler(const Ptr<CommandCreatedEventArgs>& eventArgs, CommandEventHandler* executeHandler) {
  Ptr<Command> command = eventArgs->command();
  // The installation is one step; offering to repeat it would run it twice.
  command->isRepeatable(false);
  if (!reportIfMissing(command->parentCommandDefinition())) return;
  Ptr<CommandEvent> execute = command->execute();
  if (execute) execute->add(executeHandler);
}

void CmdCreatedEventHandler::notify(const Ptr<CommandCreatedEventArgs>& eventArgs) {
  wireExecuteHandler(eventArgs, &cmdExecuteHandler);
}

void CmdExecuteEventHandler::notify(const Ptr<CommandEventArgs>& /*eventArgs*/) { InstallTranslation(true); }

}  // namespace vrelok
