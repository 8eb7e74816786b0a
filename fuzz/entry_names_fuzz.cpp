// Any stored name: a name that passes the inside rule, joined to a folder,
// never leads out of it on either system.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "entry_names.h"

namespace {

bool separator(char c) { return c == '/' || c == '\\'; }

// Walks the components as either system may read them; a component of dots
// and blanks with two dots or more climbs (Windows drops trailing dots and
// blanks). The depth must never go below the folder it starts in.
bool neverClimbs(const std::string& name) {
  int depth = 0;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !separator(name[end])) ++end;
    size_t dots = 0, others = 0;
    for (size_t i = start; i < end; ++i) {
      if (name[i] == '.')
        ++dots;
      else if (name[i] != ' ')
        ++others;
    }
    if (others == 0 && dots >= 2)
      --depth;
    else if (others > 0)
      ++depth;
    if (depth < 0) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string stored(reinterpret_cast<const char*>(data), size);
  const std::string cleaned = vrelok::cleanEntryName(stored);
  FUZZ_CHECK(cleaned.size() <= stored.size());
  if (!vrelok::staysInside(cleaned)) return 0;
  size_t characters = 0;
  for (unsigned char c : cleaned) characters += (c & 0xC0) != 0x80;
  FUZZ_CHECK(!cleaned.empty() && characters <= 259);
  FUZZ_CHECK(!separator(cleaned[0]));
  FUZZ_CHECK(cleaned.find(':') == std::string::npos);
  // A zero byte would cut the path short where the system reads it.
  FUZZ_CHECK(cleaned.find('\0') == std::string::npos);
  FUZZ_CHECK(neverClimbs(cleaned));
  // Cleaning is done once: a second pass finds nothing more to drop.
  FUZZ_CHECK(vrelok::cleanEntryName(cleaned) == cleaned);
  return 0;
}
