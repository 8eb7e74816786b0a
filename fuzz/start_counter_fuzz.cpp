// Any content of the start counter file: counting a start never fails, keeps
// the lines it does not own, and the next start counts on from it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "check.h"
#include "start_counter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const tondrel::CountedStart first = tondrel::countStart(content);
  const tondrel::CountedStart second = tondrel::countStart(first.content);
  const tondrel::CountedStart third = tondrel::countStart(second.content);
  // From the second start on the file holds a count line of its own writing.
  const int32_t top = std::numeric_limits<int32_t>::max();
  FUZZ_CHECK(third.earlier == (second.earlier == top ? top : second.earlier + 1));
  return 0;
}
