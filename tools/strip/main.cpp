// Vrelokstrip: removes only the Czech translation items from the host's
// builds of the user who runs it. Asks nothing.
#include "console.h"
#include "removal.h"

int main() {
  bool complete = true;
  const std::string production = vrelok::productionFolderOfUser();
  if (!production.empty())
    vrelok::removeTranslationFiles(production, "", [&](const vrelok::RemovalFailure& f) {
      platform::writeErr(vrelok::failureLine(f));
      complete = false;
      return true;
    });
  if (!complete) return 1;
  platform::writeOut("Hotovo");
  return 0;
}
