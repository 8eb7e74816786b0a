// The host's entry points: run counts the start, shows the guide during the
// first starts and places the guide and shop buttons; stop takes out what the
// add-in put into the host. A missing host object ends either with false.
#include "handlers.h"
#include "start_counter.h"
#include "tondrel.h"

using namespace adsk::core;

namespace tondrel {
namespace {

const char kToolbarId[] = "QATRight";

struct Button {
  const char* id;
  const char* name;
  const char* tooltip;
  const char* resources;            // once an earlier start was counted
  const char* firstStartResources;  // at the first start, or when the counter cannot be read
};

const Button kGuideButton = {
    "runTeachPalette", "Zobrazit průvodce",
    "Průvodce je pomocník pro začátečníky, integrovaný do prostředí programu Fusion 360 a napomáhá s prvními kroky "
    "v aplikaci.",
    "resources/Pruvodce", "resources/Pruvodce/LessTen"};

const Button kShopButton = {
    "openEshop", "CAD/CAM eshop",
    "Otevře nabídku výukových kurzů, doplňků a rozšíření Fusionu 360 na e-shopu Dorvane Systems.", "resources/Eshop",
    "resources/Eshop/LessTen"};

Ptr<CommandDefinition> addButton(const Ptr<CommandDefinitions>& definitions, const Button& button) {
  const char* resources = startCount < 1 ? button.firstStartResources : button.resources;
  return definitions->addButtonDefinition(button.id, button.name, button.tooltip, resources);
}

bool addCreatedHandler(const Ptr<CommandDefinition>& definition, CommandCreatedEventHandler* handler) {
  Ptr<CommandCreatedEvent> created = definition->commandCreated();
  return created && created->add(handler);
}

void removeButton(const Ptr<CommandDefinitions>& definitions, const Ptr<ToolbarControls>& controls, const char* id) {
  if (Ptr<CommandDefinition> definition = definitions ? definitions->itemById(id) : Ptr<CommandDefinition>())
    definition->deleteMe();
  if (Ptr<CommandControl> control = controls ? controls->itemById(id) : Ptr<ToolbarControl>()) control->deleteMe();
}

Ptr<Toolbar> quickAccessToolbar() {
  Ptr<Toolbars> toolbars = ui->toolbars();
  return toolbars ? toolbars->itemById(kToolbarId) : Ptr<Toolbar>();
}

}  // namespace

bool run() {
  app = Application::get();
  if (!app) return false;
  ui = app->userInterface();
  if (!ui) return false;

  startCount = updateStartCounter();

  Ptr<ApplicationEvent> onlineStatus = app->onlineStatusChanged();
  if (!onlineStatus) return false;
  onlineStatus->add(&onlineStatusChangedHandler);

  if (!app->isOffLine() && opensGuideByItself(startCount)) showTeachPalette(&guideHTMLEventHandler);

  Ptr<Toolbar> toolbar = quickAccessToolbar();
  if (!toolbar) return false;
  Ptr<CommandDefinitions> definitions = ui->commandDefinitions();
  if (!definitions) return false;
  Ptr<CommandDefinition> guide = addButton(definitions, kGuideButton);
  if (!guide) return false;
  Ptr<CommandDefinition> shop = addButton(definitions, kShopButton);
  if (!shop) return false;

  Ptr<ToolbarControls> controls = toolbar->controls();
  if (!controls) return false;
  if (!controls->addCommand(shop, "UserDisplayNameCommand", true)) return false;
  if (!controls->addCommand(guide, "HelpGroupCommand", false)) return false;

  // Both are attempted: a button that works is worth having without the other.
  const bool guideConnected = addCreatedHandler(guide, &cmdCreatedEventHandler);
  const bool shopConnected = addCreatedHandler(shop, &cmdEshopCreatedEventHandler);
  return guideConnected && shopConnected;
}

bool stop() {
  // run never got the user interface: nothing of the add-in is in the host.
  if (!ui) return true;

  Ptr<Palettes> palettes = ui->palettes();
  if (!palettes) return false;
  if (Ptr<Palette> palette = palettes->itemById(kGuidePaletteId)) palette->deleteMe();

  Ptr<Toolbar> toolbar = quickAccessToolbar();
  if (!toolbar) return false;
  Ptr<CommandDefinitions> definitions = ui->commandDefinitions();
  Ptr<ToolbarControls> controls = toolbar->controls();
  removeButton(definitions, controls, kShopButton.id);
  removeButton(definitions, controls, kGuideButton.id);

  ui = nullptr;
  return true;
}

}  // namespace tondrel

namespace {

// An exception ends as false, which the host reports itself.
bool guarded(const char* where, bool (*step)()) {
  bool result = false;
  tondrel::runGuarded(where, tondrel::Audience::Developer, [&] { result = step(); });
  return result;
}

}  // namespace

// The context text the host passes is not needed.
extern "C" XI_EXPORT bool run(const char* /*context*/) { return guarded("run", tondrel::run); }
extern "C" XI_EXPORT bool stop(const char* /*context*/) { return guarded("stop", tondrel::stop); }
