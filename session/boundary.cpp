#include "boundary.h"

#include <exception>
#include <string>

namespace vrelok {

void logCaughtException(const char* where) noexcept {
  // Building the line may fail as well (no memory); the log line is then lost.
  try {
    try {
      throw;
    } catch (const std::exception& e) {
      logError(std::string("exception: ") + e.what() + ", caught in " + where);
    } catch (...) {
      logError(std::string("exception of an unknown kind, caught in ") + where);
    }
  } catch (...) {
  }
}

}  // namespace vrelok
