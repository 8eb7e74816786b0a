#include "entry_names.h"

namespace vrelok {

std::string cleanEntryName(std::string name) {
  for (;;) {
    if (name.size() >= 2 && name[1] == ':') {
      name.erase(0, 2);
    } else if (!name.empty() && (name[0] == '\\' || name[0] == '/')) {
      name.erase(0, 1);
    } else {
      bool dropped = false;
      for (const char* up : {"\\..\\", "\\../", "/../", "/..\\"}) {
        size_t at = name.find(up);
        if (at != std::string::npos) {
          name.erase(0, at + 4);
          dropped = true;
          break;
        }
      }
      if (!dropped) return name;
    }
  }
}

namespace {

// Windows drops trailing dots and blanks from a name, so ".. " or "..." could
// end up naming the parent; such a component never names a file of ours.
bool onlyDotsAndBlanksWithTwoDots(const std::string& name, size_t start, size_t end) {
  size_t dots = 0;
  for (size_t i = start; i < end; ++i) {
    if (name[i] == '.')
      ++dots;
    else if (name[i] != ' ')
      return false;
  }
  return dots >= 2;
}

// Characters as Windows counts them in a path: UTF-16 units.
size_t windowsLength(const std::string& utf8) {
  size_t units = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) ++units;  // a character starts here
    if (c >= 0xF0) ++units;           // beyond the 16-bit plane: two units
  }
  return units;
}

}  // namespace

bool staysInside(const std::string& cleanedName) {
  if (cleanedName.empty() || windowsLength(cleanedName) > 259) return false;
  if (cleanedName[0] == '/' || cleanedName[0] == '\\') return false;
  // A colon is a drive on Windows or a stream of another file: never a plain name.
  if (cleanedName.find(':') != std::string::npos) return false;
  // The system reads a path only up to a zero byte: the entry's temporary
  // file would be the target itself, and the name another file's.
  if (cleanedName.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (start <= cleanedName.size()) {
    size_t end = cleanedName.find_first_of("/\\", start);
    if (end == std::string::npos) end = cleanedName.size();
    if (onlyDotsAndBlanksWithTwoDots(cleanedName, start, end)) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace vrelok
