/*
 * Classifies and keys names by ASCII alone: any byte outside it makes a name not plain and passes
 * through the keys unchanged.
 */
#include "plain_names.h"

namespace vrelok {

bool plainName(const std::string& name) {
  if (name.empty() || name.back() == '.') return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
          c == '_'))
      return false;
  return true;
}

std::string nameKey(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

std::string windowsKey(const std::string& name) {
  // npos when the name is empty or only dots and blanks, whose key is then empty, the case
  // FreshFolders::key tests for.
  const size_t end = name.find_last_not_of(". ");
  return nameKey(end == std::string::npos ? std::string() : name.substr(0, end + 1));
}

}  // namespace vrelok
