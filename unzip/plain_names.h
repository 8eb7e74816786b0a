#pragma once
// Names that Windows matches with no other name than their ASCII case
// variants, whatever the file system: compared by their keys, such names
// can be told apart without asking the disk.
#include <string>

namespace vrelok {

// ASCII letters, digits, '.', '-' and '_' only; no '~' (a Windows short name
// stands for another item); not ending in a dot, which Windows drops.
bool plainName(const std::string& name);

// The name with ASCII capitals made small: equal keys, maybe the same item.
std::string nameKey(std::string name);

// The key of a name as Windows reads it in a path: trailing dots and blanks
// dropped, ASCII capitals made small ("cs-CZ. " and "cs-cz" name one item).
std::string windowsKey(const std::string& name);

}  // namespace vrelok
