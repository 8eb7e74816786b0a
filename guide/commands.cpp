// The two buttons: the guide shows the palette, the shop opens the web shop.
#include "handlers.h"
#include "tondrel.h"
#include "web_links.h"

using namespace adsk::core;

namespace tondrel {
namespace {

// Each step allows null: with no arguments, no command or no execute event, nothing is attached
// and the press runs without an execute handler.
void addExecuteHandler(const Ptr<CommandCreatedEventArgs>& eventArgs, CommandEventHandler* handler) {
  Ptr<Command> command = eventArgs ? eventArgs->command() : Ptr<Command>();
  Ptr<CommandEvent> execute = command ? command->execute() : Ptr<CommandEvent>();
  if (execute) execute->add(handler);
}

}  // namespace

// Runs as the host creates the guide command; attaching the execute handler here is what lets the
// press reach CmdExecuteEventHandler, and a failure is reported to the user.
void CmdCreatedEventHandler::notify(const Ptr<CommandCreatedEventArgs>& eventArgs) {
  runGuarded("the guide command's created handler", Audience::User,
             [&] { addExecuteHandler(eventArgs, &cmdExecuteEventHandler); });
}

// Each press shows the palette and hands it the guide's static HTML event handler.
void CmdExecuteEventHandler::notify(const Ptr<CommandEventArgs>& /*eventArgs*/) {
  runGuarded("the guide command's execute handler", Audience::User, [] { showTeachPalette(&guideHTMLEventHandler); });
}

// Same pattern as the guide command, wiring the shop's own execute handler.
void CmdEshopCreatedEventHandler::notify(const Ptr<CommandCreatedEventArgs>& eventArgs) {
  runGuarded("the shop command's created handler", Audience::User,
             [&] { addExecuteHandler(eventArgs, &cmdEshopExecuteEventHandler); });
}

// The shop address is built again on each press and then handed to the browser.
void CmdEshopExecuteEventHandler::notify(const Ptr<CommandEventArgs>& /*eventArgs*/) {
  runGuarded("the shop command's execute handler", Audience::User, [] { openInBrowser(shopPageAddress()); });
}

}  // namespace tondrel
