#pragma once
// The edge between Vrelok and the host: the host calls the exports and the
// handlers, and an exception that went on into it may end the host itself.
#include "log.h"

namespace vrelok {

// Writes the exception being handled to the log, named after the place that
// caught it. Call only inside a catch block.
void logCaughtException(const char* where) noexcept;

// Runs work and keeps every exception from leaving it; one that does is logged.
// True when the work ended normally.
template <typename Work>
bool runGuarded(const char* where, Work&& work) noexcept {
  try {
    work();
    return true;
  } catch (...) {
    logCaughtException(where);
  }
  return false;
}

}  // namespace vrelok
