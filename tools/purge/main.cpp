// Vrelokpurge: removes the whole localization for the user who runs it, after
// a one-key confirmation.
#include <string>

#include "console.h"
#include "platform.h"
#include "removal.h"

namespace {

const char* const kBanner =
    "**************************************************************\n"
    "**************************************************************\n"
    "*****                   Dorvane CZ                       *****\n"
    "*****  Kompletní odstranění češtiny pro Autodesk Fusion  *****\n"
    "*****                                                    *****\n"
    "*****  Pro potvrzení odstranění Češtiny stiskněte A[a]   *****\n"
    "*****  Pro zrušení odstranění Češtiny stiskněte N[n]     *****\n"
    "**************************************************************\n"
    "**************************************************************\n"
    "\n";

// Deletes everything; false when something could not be deleted.
bool removeEverything() {
  bool complete = true;
  const vrelok::RemovalFailureHandler report = [&](const vrelok::RemovalFailure& f) {
    platform::writeOut(vrelok::failureLine(f));
    complete = false;
    return true;  // the remaining deletions still run
  };
  const std::string production = vrelok::productionFolderOfUser();
  if (!production.empty()) vrelok::removeTranslationFiles(production, "", report);
  const std::string profile = platform::environment("USERPROFILE");
  if (profile.empty()) {
    // The folders' paths would start at the drive root.
    platform::writeOut("Složka uživatele (USERPROFILE) není nastavena, složky lokalizace nebyly odstraněny\n");
    return false;
  }
  vrelok::removeLocalizationFolders(profile, report);
  return complete;
}

}  // namespace

int main() {
  platform::writeOut(kBanner);
  platform::writeOut("Zadejte odpověď: ");
  int exitCode = 0;
  for (;;) {
    const int key = platform::readKey();
    if (key == 'A' || key == 'a') {
      platform::writeOut("A[a]\n");
      const bool complete = removeEverything();
      platform::writeOut(complete ? "Vymázání bylo úspěšně dokončeno\n" : "Vymazání nebylo úplně dokončeno\n");
      exitCode = complete ? 0 : 1;
      break;
    }
    if (key == 'N' || key == 'n' || key < 0) {
      // Without an answer (the input has ended) nothing is deleted either.
      platform::writeOut(key < 0 ? "\n" : "N[n]\n");
      platform::writeOut("Vymazání Češtiny bylo zrušeno\n");
      exitCode = key < 0 ? 1 : 0;
      break;
    }
  }
  platform::writeOut("Okno uzavřete stiskem libovolné klávesy ...\n");
  platform::readKey();
  return exitCode;
}
