/*
 * Keeps one process-wide spdlog logger that appends error-level lines to a file in the working
 * directory. openLog replaces any earlier logger, and logError writes only while one is open and
 * does nothing otherwise. LogScope brackets a block with an entry line and an exit line that
 * carries the elapsed seconds.
 */
#include "log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>

#include <cstdio>
#include <memory>

namespace vrelok {
namespace {

const char* const kLogFile = "vrelok_error.log";
std::shared_ptr<spdlog::logger> logger;

}  // namespace

void openLog() {
  // Flushes and drops a logger left from an earlier open before a new one takes its place.
  closeLog();
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(kLogFile, false);
    logger = std::make_shared<spdlog::logger>("vrelok", sink);
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%t] %l| %v");
    // Level err with flush_on err sends each line to the file as soon as it is written.
    logger->set_level(spdlog::level::err);
    logger->flush_on(spdlog::level::err);
    // A failing write must never take the host down; say it where a developer looks.
    logger->set_error_handler([](const std::string& msg) { std::fprintf(stderr, "vrelok log: %s\n", msg.c_str()); });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vrelok: the log file %s cannot be opened: %s\n", kLogFile, e.what());
    logger.reset();
  }
}

void closeLog() {
  if (logger) logger->flush();
  logger.reset();
}

void logError(const std::string& message) {
  if (logger) logger->error(message);
}

LogScope::LogScope(const char* name) : name_(name), start_(std::chrono::steady_clock::now()) {
  logError(std::string("{ ") + name_);
}

LogScope::~LogScope() {
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  char elapsed[32];
  std::snprintf(elapsed, sizeof elapsed, "%.3f s", seconds);
  logError(std::string("} ") + elapsed + ": " + name_);
}

}  // namespace vrelok
