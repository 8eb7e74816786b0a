#include "session.h"

using namespace adsk::core;

namespace vrelok {

Ptr<Application> app;
Ptr<UserInterface> ui;

void wireExecuteHandler(const Ptr<CommandCreatedEventArgs>& eventArgs, CommandEventHandler* executeHandler) {
  Ptr<Command> command = eventArgs->command();
  // The installation and the download are one step each; offering to repeat
  // them would run them twice.
  command->isRepeatable(false);
  if (!reportIfMissing(command->parentCommandDefinition())) return;
  Ptr<CommandEvent> execute = command->execute();
  if (execute) execute->add(executeHandler);
}

}  // namespace vrelok
