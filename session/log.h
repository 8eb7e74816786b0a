#pragma once
// The add-in's log file: "vrelok_error.log" in the working directory at the
// time it is opened, appended to, error lines only.
#include <chrono>
#include <string>

namespace vrelok {

// A file that cannot be opened is reported on standard error; logging then
// goes nowhere and nothing else changes.
void openLog();
void closeLog();
void logError(const std::string& message);

// Writes an entry line now and an exit line with the elapsed time when it ends.
class LogScope {
 public:
  explicit LogScope(const char* name);
  ~LogScope();
  LogScope(const LogScope&) = delete;
  LogScope& operator=(const LogScope&) = delete;

 private:
  const char* name_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace vrelok

#define VRELOK_LOG_SCOPE_FUNCTION() ::vrelok::LogScope vrelokLogScope(__func__)
