// The new-version button: asks the user, downloads the new installer into the
// Downloads folder, and offers to open the folder.
#include "new_version_command.h"

#include "boundary.h"
#include "http_fetch.h"
#include "offered_version.h"
#include "platform.h"
#include "service_answers.h"
#include "session.h"

using namespace adsk::core;

namespace vrelok {

QuickCmdCreatedEventHandler quickCmdCreatedHandler;
QuickCmdExecuteEventHandler quickCmdExecuteHandler;

namespace {

const char* const kCommandId = "newVerAddIn";

std::string title() { return toUtf8(u"Nová verze České lokalizace"); }

char separator() {
#if defined(_WIN32)
  return '\\';
#else
  return '/';
#endif
}

// Read at the first download and kept for the process, as the user's folder does not move.
const std::string& profileFolder() {
  static const std::string folder = platform::environment("USERPROFILE");
  return folder;
}

void downloadFailed() {
  ui->messageBox(toUtf8(u"Stažení instalačního balíčku nové verze se nezdařilo. Zkuste to prosím později."), title(),
                 OKButtonType, InformationIconType);
}

}  // namespace

void AddNewVersionCommand() {
  Ptr<UserInterface> fresh = app->userInterface();
  if (!fresh) return;
  Ptr<Toolbars> toolbars = fresh->toolbars();
  if (!toolbars) return;
  Ptr<Toolbar> quickAccess = toolbars->itemById("QATRight");
  if (!quickAccess) return;

  Ptr<CommandDefinition> definition = ui->commandDefinitions()->addButtonDefinition(
      kCommandId, toUtf8(u"Nová verze České lokalizace Fusion"), "", "resources/NewCzech");
  if (!reportIfMissing(definition)) return;
  // Normally absent: its absence is no news to the user.
  Ptr<CommandControl> existing = quickAccess->controls()->itemById(kCommandId);
  if (existing) return;
  quickAccess->controls()->addCommand(definition, "UserDisplayNameCommand", true);
  Ptr<CommandCreatedEvent> created = definition->commandCreated();
  if (reportIfMissing(created)) created->add(&quickCmdCreatedHandler);
}

void DownloadNewVersion() {
  // A link query that failed (logged there) ends like a failed download: the
  // user said Yes and is owed an answer. So does an address that is not https,
  // which FetchToFile refuses.
  const std::string link = installerAddress(GetDownloadLink());
  const std::string& profile = profileFolder();
  // Without a profile folder the file would land relative to the drive root.
  const std::string downloads = profile + separator() + "Downloads";
  if (link.empty() || profile.empty() || !FetchToFile(link, downloads + separator() + installerFileName(newVersion))) {
    downloadFailed();
    return;
  }
  const std::string message = toUtf8(u"Instalační balíček nové verze české lokalizace najdete na:\r\n") + downloads +
                              toUtf8(u"\r\nPřed instalací prosím ukončete Fusion.\r\n\r\n") +
                              toUtf8(u"Přejete si otevřít umístění stažené verze?");
  if (ui->messageBox(message, title(), YesNoButtonType, QuestionIconType) == DialogYes)
    platform::shellOpen(downloads, 4);
}

void QuickCmdCreatedEventHandler::notify(const Ptr<CommandCreatedEventArgs>& eventArgs) {
  runGuarded("the new-version command's created handler",
             [&] { wireExecuteHandler(eventArgs, &quickCmdExecuteHandler); });
}

namespace {

void ask(bool& saidYes) {
  // Line breaks LF CR, in this order, as the question has always had them.
  const std::string installedLine = installedVersion.empty()
                                        ? toUtf8(u"Nebyl nalezen soubor s číslem instalované verze")
                                        : toUtf8(u"Verze Vaší České lokalizace je ") + installedVersion;
  const std::string question = toUtf8(u"K dispozici je nová verze České lokalizace ") + newVersion + "\n\r" +
                               installedLine + "\n\r" + toUtf8(u"Chcete stáhnout novou verzi České lokalizace?");
  saidYes = ui->messageBox(question, title(), YesNoButtonType, QuestionIconType) == DialogYes;
  if (saidYes) DownloadNewVersion();
}

}  // namespace

void QuickCmdExecuteEventHandler::notify(const Ptr<CommandEventArgs>& /*eventArgs*/) {
  bool saidYes = false;
  const bool ended = runGuarded("the new-version command's execute handler", [&] { ask(saidYes); });
  // Once the user said Yes, an end without a word would look like a download in progress.
  if (!ended && saidYes) runGuarded("the new-version command's execute handler", downloadFailed);
}

}  // namespace vrelok
