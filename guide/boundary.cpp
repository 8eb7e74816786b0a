// Tondrel keeps no log: what stopped a handler goes to standard error, where a
// developer looks, and to the user only when they asked for something.
#include <cstdio>
#include <exception>
#include <string>

#include "tondrel.h"

using namespace adsk::core;

namespace tondrel {
namespace {

std::string caughtText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "an exception of an unknown kind";
}

}  // namespace

void reportCaughtException(const char* where, Audience audience) noexcept {
  try {
    const std::string text = caughtText();
    std::fprintf(stderr, "Tondrel: exception in %s: %s\n", where, text.c_str());
    if (audience == Audience::User && ui)
      ui->messageBox("Požadavek nelze dokončit, nastala neočekávaná chyba:\r\n" + text, "Tondrel", OKButtonType,
                     WarningIconType);
  } catch (...) {
  }
}

}  // namespace tondrel
