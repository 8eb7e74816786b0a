#include "install_translation.h"

#include "boundary.h"
#include "copy_folder.h"
#include "extract_archive.h"
#include "fs.h"
#include "layout.h"
#include "platform.h"
#include "removal_walk.h"
#include "session.h"
#include "splash_screen.h"

using namespace adsk::core;

namespace vrelok {
namespace {

// The progress window keeps these by reference: they must live as long as the module.
const char* const kTitle = "STRPENÍ PROSÍM";
const char* const kStep1 = "Inicializace procesu ...";
const char* const kStep1Done = "Inicializace procesu ... 100%";
const char* const kStep2 = "Vytváření jazykové verze ...";
const char* const kStep2Done = "Vytváření jazykové verze ... 100%";
const char* const kStep3 = "Doplnění obrázků nápovědy ...";
const char* const kStep3Done = "Doplnění obrázků nápovědy ... 100%";
const char* const kStep4 = "Lokalizace CAM prostředí ....";
const char* const kStep4Done = "Lokalizace CAM prostředí ... 100%";
const char* const kBlank = "  ";

void tellUser(const std::string& text) {
  ui->messageBox(text, toUtf8(u"Česká lokalizace"), OKButtonType, InformationIconType);
}

void tellUser(const std::u16string& text) { tellUser(toUtf8(text)); }

std::string reasonText(const ExtractOutcome& outcome) {
  switch (outcome.failure) {
    case ExtractFailure::CannotOpen:
      return toUtf8(u"Archiv nelze otevřít nebo to není archiv ZIP.");
    case ExtractFailure::WrongPassword:
      return toUtf8(u"Chybné heslo.");
    case ExtractFailure::DamagedData:
      return toUtf8(u"Poškozená data.");
    case ExtractFailure::WrongCheckValue:
      return toUtf8(u"Nesouhlasí kontrolní součet.");
    case ExtractFailure::UnknownMethod:
      return toUtf8(u"Nepodporovaná metoda komprese.");
    case ExtractFailure::ReadOnlyTarget:
      return toUtf8(u"Soubor na jeho místě je jen pro čtení.");
    case ExtractFailure::NotAFile:
      return toUtf8(u"Na jeho místě je složka.");
    case ExtractFailure::WriteFailed:
      return outcome.systemReason.empty() ? toUtf8(u"Soubor nelze zapsat.") : outcome.systemReason;
    case ExtractFailure::None:
      break;
  }
  return toUtf8(u"Archiv neobsahuje žádný soubor k rozbalení.");
}

// An archive that could not be unpacked ends the installation: what is done
// stays done, the unfinished mark stays, so the next automatic start tries again.
void stopAtArchive(const std::string& archive, const ExtractOutcome& outcome) {
  CSplashScreen::Hide();
  const std::string what = outcome.entry.empty() ? reasonText(outcome) : outcome.entry + " " + reasonText(outcome);
  tellUser(toUtf8(u"Instalaci nelze dokončit. Nepodařilo se rozbalit:") + "\r\n" + archive + "\r\n" + what);
}

// A help file that could not be copied ends the installation the same way.
void stopAtCopy(const CopyFailure& failure) {
  CSplashScreen::Hide();
  tellUser(toUtf8(u"Instalaci nelze dokončit. Nepodařilo se zkopírovat:") + "\r\n" + failure.path + "\r\n" +
           failure.error.reason);
}

std::string czechStringTables(const DeploymentLayout& layout) {
  return layout.stringTableFolder + platform::pathSeparator() + "cs-CZ";
}

void markUnfinished(const DeploymentLayout& layout, const std::string& mark) {
  if (!platform::makeDirectories(czechStringTables(layout))) return;
  if (auto file = platform::NewFile::create(mark)) file->close();
}

void finishWithSuccess(const std::string& mark) {
  platform::removeItem(mark);
  platform::sleepMilliseconds(1000);
  CSplashScreen::Hide();
  tellUser(u"Instalace češtiny proběhla úspěšně. Nastavení se projeví po restartu Fusion.");
}

bool exists(const std::string& path) { return !path.empty() && platform::pathExists(path); }

// The host's own words for what it refused last, on a line of their own; none when it gave none.
std::string hostReason() {
  std::string description;
  app->getLastError(&description);
  return description.empty() ? description : "\r\n" + description;
}

// underWay: set once the installation has begun changing the build.
void install(bool forced, bool& underWay) {
  const DataArchives archives = dataArchivesOf(platform::environment("USERPROFILE"));
  const DeploymentLayout layout = layoutOf(GetCurrentDeploymentFolder());
  const bool withCam = exists(archives.cam);

  CSplashScreen::SetTitleText(kTitle);
  CSplashScreen::SetStepText(1, kStep1);
  CSplashScreen::SetStepText(2, kStep2);
  CSplashScreen::SetStepText(3, withCam ? kStep3 : "");
  CSplashScreen::SetStepText(4, withCam ? kStep4 : "");

  // Inside the running build's Czech string tables while an installation is
  // under way: a start after an interrupted one finds it and installs again,
  // where the Czech folder alone would pass for a finished installation. Old
  // builds lose it with their Czech folder.
  const std::string mark = czechStringTables(layout) + platform::pathSeparator() + ".vrelok-unfinished";
  if (HasCzechStringTables(layout.stringTableFolder) == 0 && !platform::pathExists(mark) && !forced) return;
  if (!exists(archives.ui)) {
    CSplashScreen::Hide();
    tellUser(u"Zdrojová data nebyla nalezena. Použijte znovu instalační soubor.");
    return;
  }

  underWay = true;
  CSplashScreen::ShowDetail(kBlank);
  CSplashScreen::SetStepText(1, kStep1Done);
  CSplashScreen::ShowDetail(kBlank);

  markUnfinished(layout, mark);
  // Without its string tables the build is not Czech: nothing else may happen.
  const ExtractOutcome strings = ExtractArchive(archives.ui, layout.stringTableFolder, {"cs-CZ"});
  if (strings.failed() || strings.filesWritten == 0) {
    stopAtArchive(archives.ui, strings);
    return;
  }

  // Old builds are cleaned only beside the host's own builds, never elsewhere.
  RemovalFailure failure;
  const bool cleaned = layout.productionFolder.empty() ||
                       removeTranslationFiles(layout.productionFolder, layout.buildName, [&](const RemovalFailure& f) {
                         failure = f;
                         return false;
                       });
  if (!cleaned) {
    CSplashScreen::Hide();
    ui->messageBox(toUtf8(failure.notListed ? u"Instalaci nelze dokončit. Nepodařilo se projít složku:"
                                            : u"Instalaci nelze dokončit. Nepodařilo se odstranit:") +
                       "\r\n" + failure.path + "\r\n" +
                       failure.error.reason,
                   toUtf8(u"Česká lokalizace"), OKButtonType, InformationIconType);
    return;
  }

  CSplashScreen::SetStepText(2, kStep2Done);
  CSplashScreen::ShowDetail(kBlank);

  // Without Czech as the host's language the host shows none of it: a
  // refusal is a failed installation, and the next automatic start tries again.
  if (!app->preferences()->generalPreferences()->userLanguage(CzechLanguage)) {
    CSplashScreen::Hide();
    tellUser(toUtf8(u"Instalaci nelze dokončit. Fusion odmítl přepnout jazyk na češtinu.") + hostReason());
    return;
  }

  if (!withCam) {
    finishWithSuccess(mark);
    return;
  }

  const ExtractOutcome cam = ExtractArchive(archives.cam, layout.camTranslationsFolder, {"czech_cz.xml"});
  if (cam.failed() || cam.filesWritten == 0) {
    stopAtArchive(archives.cam, cam);
    return;
  }
  const std::string& help = layout.helpFolder;
  CopyFailure copyFailure;
  // The Czech help's files are the installation's own: read-only ones, copied
  // so from the English help or unpacked so, are replaced all the same.
  const auto own = platform::ReadOnly::Delete;
  // Like the folders: a build without the English index has none to copy.
  const std::string index = help + "cz-html.html";
  if (exists(help + "en-html.html") && !platform::copyFile(help + "en-html.html", index, own)) {
    stopAtCopy(CopyFailure{index, platform::lastSystemError()});
    return;
  }
  if (!CopyFolderWithProgress(help + "en-html", help + "cz-html", &copyFailure, own)) {
    stopAtCopy(copyFailure);
    return;
  }
  CSplashScreen::SetStepText(3, kStep3Done);
  CSplashScreen::ShowStatus(kBlank);

  // The images go into the Czech help folder itself, beside the copied pages.
  if (!CopyFolderWithProgress(help + "images", help + "cz-html", &copyFailure, own)) {
    stopAtCopy(copyFailure);
    return;
  }
  // After both copies, so the archive's files win over copied ones.
  if (exists(archives.help)) {
    const ExtractOutcome pages = ExtractArchive(archives.help, help, {"cz-html", "cz-html.html"});
    if (pages.failed()) {
      stopAtArchive(archives.help, pages);
      return;
    }
  }
  CSplashScreen::SetStepText(4, kStep4Done);
  CSplashScreen::ShowStatus(kBlank);

  finishWithSuccess(mark);
}

}  // namespace

void InstallTranslation(bool forced) {
  bool underWay = false;
  if (runGuarded("the installation", [&] { install(forced, underWay); })) return;
  // What is done stays done and the unfinished mark stays, as for any other failure.
  CSplashScreen::Hide();
  if (underWay)
    tellUser(u"Instalaci nelze dokončit. Nastala neočekávaná chyba, její popis je v souboru vrelok_error.log.");
}

}  // namespace vrelok
