#pragma once
// Names of archive entries, made safe to join to a target folder.
#include <string>

namespace vrelok {

// Drops drive prefixes, leading separators and everything up to a ".."
// component between separators, again and again until none is left.
std::string cleanEntryName(std::string name);

// Whether a cleaned name stays inside the folder it is joined to: relative,
// no ".." component anywhere (nor one Windows would read as "..", such as
// ".. " or "..."), no drive or stream colon, no zero byte, at most 259
// characters (as Windows counts them, not UTF-8 bytes).
bool staysInside(const std::string& cleanedName);

}  // namespace vrelok
