// The host's entry points: run places the Czech button and attaches the
// online-status handler; stop takes out what the add-in put into the host.
#include <string>

#include "boundary.h"
#include "handlers.h"
#include "log.h"
#include "splash_class.h"
#include "vrelok.h"

using namespace adsk::core;

namespace vrelok {
namespace {

const char* const kCzechCommandId = "czechLanguageAddIn";
const char* const kNewVersionCommandId = "newVerAddIn";
const char* const kAddinsPanelId = "SolidScriptsAddinsPanel";
const char* const kQuickAccessToolbarId = "QATRight";

// The new-version button exists only when a newer version was found, so its
// absence at stop is normal and not worth a message box.
void removeIfPresent(const Ptr<Base>& item) {
  if (Ptr<CommandDefinition> d = item)
    d->deleteMe();
  else if (Ptr<ToolbarControl> c = item)
    c->deleteMe();
}

}  // namespace

bool run() {
  app = Application::get();
  if (!app) return false;

  openLog();

  ui = app->userInterface();
  if (!ui) return false;

  Ptr<ApplicationEvent> onlineStatus = app->onlineStatusChanged();
  if (!onlineStatus) return false;
  onlineStatus->add(&onlineStatusChangedHandler);

  const std::string tooltip = toUtf8(u"Zaktivuje aktuální verzi českého prostředí");
  Ptr<CommandDefinition> definition =
      ui->commandDefinitions()->addButtonDefinition(kCzechCommandId, "Aktivace CZ", tooltip, "resources/Czech");
  if (!reportIfMissing(definition)) return false;

  Ptr<ToolbarPanel> panel = ui->allToolbarPanels()->itemById(kAddinsPanelId);
  if (!reportIfMissing(panel)) return false;

  Ptr<CommandControl> control = panel->controls()->addCommand(definition, "", true);
  if (!reportIfMissing(control)) return false;
  control->isPromoted(true);

  Ptr<CommandCreatedEvent> created = definition->commandCreated();
  if (!reportIfMissing(created)) return false;
  return created->add(&cmdCreatedHandler);
}

bool stop() {
  unregisterSplashWindowClass();
  // run ended before it had the user interface: nothing of the add-in is in the host.
  if (!ui) return false;

  Ptr<ToolbarPanel> panel = ui->allToolbarPanels()->itemById(kAddinsPanelId);
  if (!reportIfMissing(panel)) return false;

  Ptr<CommandControl> control = panel->controls()->itemById(kCzechCommandId);
  if (reportIfMissing(control)) control->deleteMe();
  Ptr<CommandDefinition> definition = ui->commandDefinitions()->itemById(kCzechCommandId);
  if (reportIfMissing(definition)) definition->deleteMe();

  Ptr<Toolbar> quickAccess = app->userInterface()->toolbars()->itemById(kQuickAccessToolbarId);
  if (!reportIfMissing(quickAccess)) return false;

  removeIfPresent(ui->commandDefinitions()->itemById(kNewVersionCommandId));
  Ptr<CommandControl> newVersionControl = quickAccess->controls()->itemById(kNewVersionCommandId);
  removeIfPresent(newVersionControl);

  ui = nullptr;
  closeLog();
  return true;
}

}  // namespace vrelok

namespace {

// No exception may leave through a C export into the host: it ends as false,
// with its text in the log.
bool guarded(const char* where, bool (*step)()) {
  bool result = false;
  vrelok::runGuarded(where, [&] { result = step(); });
  return result;
}

}  // namespace

// The context text the host passes is not needed.
extern "C" XI_EXPORT bool run(const char* /*context*/) { return guarded("run", vrelok::run); }
extern "C" XI_EXPORT bool stop(const char* /*context*/) { return guarded("stop", vrelok::stop); }
