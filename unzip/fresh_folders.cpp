#include "fresh_folders.h"

#include "plain_names.h"

namespace vrelok {

std::string FreshFolders::key(const std::string& path) const {
  std::string out;
  out.reserve(path.size());
  for (size_t start = 0;;) {
    const size_t end = std::min(path.find(separator_, start), path.size());
    const std::string part = windowsKey(path.substr(start, end - start));
    // An empty part where the name had something: dots or blanks alone.
    if (part.empty() && end > start) return std::string();
    if (start == 0 || !part.empty()) {
      if (start > 0) out += separator_;
      out += part;
    }
    if (end == path.size()) return out;
    start = end + 1;
  }
}

void FreshFolders::made(const std::string& folder) {
  // A variant of a folder seen before keeps what that one was given.
  const std::string k = key(folder);
  if (!k.empty()) names_.emplace(k, std::set<std::string>());
  added(folder);
}

void FreshFolders::listed(const std::string& folder, const std::vector<std::string>& names) {
  const std::string k = key(folder);
  if (k.empty()) return;
  std::set<std::string> keys;
  for (const std::string& name : names) {
    // Windows may read another spelling of it as a name given later.
    if (!plainName(name)) return;
    keys.insert(nameKey(name));
  }
  names_[k].insert(keys.begin(), keys.end());
}

void FreshFolders::added(const std::string& path) {
  const std::string k = key(path);
  if (k.empty()) {
    forgetAll();
    return;
  }
  for (size_t end = k.size(); end != std::string::npos && end > 0;) {
    const size_t cut = k.find_last_of(separator_, end - 1);
    if (cut == std::string::npos) break;
    auto folder = names_.find(k.substr(0, cut));
    if (folder != names_.end()) {
      const std::string name = k.substr(cut + 1, end - cut - 1);
      if (plainName(name))
        folder->second.insert(name);
      else
        names_.erase(folder);
    }
    end = cut;
  }
}

bool FreshFolders::surelyAbsent(const std::string& path) const {
  // Only a path spelled as its key (case aside) is looked up: elsewhere than
  // on Windows "d." is not "d".
  const std::string k = key(path);
  if (k.size() != path.size() || k != nameKey(path)) return false;
  const size_t cut = k.find_last_of(separator_);
  if (cut == std::string::npos) return false;
  const std::string name = k.substr(cut + 1);
  auto folder = names_.find(k.substr(0, cut));
  return folder != names_.end() && plainName(name) && folder->second.count(name) == 0;
}

}  // namespace vrelok
