// Any "version.txt": the installed version is one line of it, which goes into
// the version service's address and the question the user reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "service_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string version = vrelok::installedVersionIn(text);
  FUZZ_CHECK(version.size() < text.size() || version.empty());
  FUZZ_CHECK(version.find('\n') == std::string::npos);
  FUZZ_CHECK(text.find(version) != std::string::npos);
  // Taken from the last line: the text ends with it, and its line end if any.
  if (!version.empty()) {
    std::string tail = text;
    if (!tail.empty() && tail.back() == '\n') tail.pop_back();
    if (!tail.empty() && tail.back() == '\r') tail.pop_back();
    FUZZ_CHECK(tail.size() > version.size() && tail.compare(tail.size() - version.size(), version.size(), version) == 0);
  }
  return 0;
}
