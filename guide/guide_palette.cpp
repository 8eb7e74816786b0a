// The guide palette: the learning portal's page inside the host, and the links
// it sends, which open in the user's browser.
#include "handlers.h"
#include "tondrel.h"
#include "web_links.h"

using namespace adsk::core;

namespace tondrel {
namespace {

const char kPaletteTitle[] = "Tondrel";
const int kPaletteWidth = 300;
const int kPaletteHeight = 400;
const PaletteDockingStates kPaletteDockingState = PaletteDockStateRight;
const char kEntitlementCommand[] = "Debug.EntitlementString";

// Without the preferences the language is unknown: the page opens in English.
int userLanguage() {
  Ptr<Preferences> preferences = app->preferences();
  Ptr<GeneralPreferences> general = preferences ? preferences->generalPreferences() : Ptr<GeneralPreferences>();
  return general ? general->userLanguage() : EnglishLanguage;
}

void openPageLink(const Ptr<HTMLEventArgs>& eventArgs) {
  if (!eventArgs) return;
  const std::string link = linkInPageMessage(eventArgs->data());
  if (!link.empty()) openInBrowser(link);
}

}  // namespace

bool showTeachPalette(HTMLEventHandler* htmlHandler) {
  // Before run has the host's objects, or after stop, there is nothing to show it in.
  if (!app || !ui) return false;
  const std::string address = guidePageAddress(userLanguage(), app->executeTextCommand(kEntitlementCommand));

  Ptr<Palettes> palettes = ui->palettes();
  if (!palettes) return false;
  // An existing palette keeps its page and its handler; it is only shown again.
  guidePalette = palettes->itemById(kGuidePaletteId);
  if (guidePalette) {
    guidePalette->isVisible(true);
    return true;
  }
  guidePalette = palettes->add(kGuidePaletteId, kPaletteTitle, address, /*isVisible*/ true, /*showCloseButton*/ true,
                               /*isResizable*/ true, kPaletteWidth, kPaletteHeight, /*useNewWebBrowser*/ true);
  if (!guidePalette) return false;
  guidePalette->dockingState(kPaletteDockingState);
  Ptr<HTMLEvent> incoming = guidePalette->incomingFromHTML();
  if (!incoming || !incoming->add(htmlHandler)) return false;
  guidePalette->isVisible(true);
  return true;
}

// A link the user followed: a failure would otherwise leave them waiting for a browser.
void GuideHTMLEventHandler::notify(const Ptr<HTMLEventArgs>& eventArgs) {
  runGuarded("the guide page's handler", Audience::User, [&] { openPageLink(eventArgs); });
}

void GuideFirstStartsHTMLEventHandler::notify(const Ptr<HTMLEventArgs>& eventArgs) {
  runGuarded("the guide page's handler", Audience::User, [&] { openPageLink(eventArgs); });
}

}  // namespace tondrel
