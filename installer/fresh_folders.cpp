/*
 * Tracks folders this run created and the name keys put in each, so surelyAbsent can answer
 * without the disk: made starts a folder with an empty set, and added records each step of a path
 * under any tracked ancestor.
 */
#include "fresh_folders.h"

#include "plain_names.h"

namespace vrelok {

void FreshFolders::made(const std::string& folder) {
  // A case variant of a folder seen before keeps what that one was given.
  names_.emplace(nameKey(folder), std::set<std::string>());
  added(folder);
}

void FreshFolders::added(const std::string& path) {
  // Visits ancestors from the deepest up: for "a/b/c" it checks folder "a/b" with name "c", then
  // "a" with "b"; a non-plain name stops tracking that folder.
  for (size_t end = path.size(); end != std::string::npos && end > 0;) {
    const size_t cut = path.find_last_of(separator_, end - 1);
    if (cut == std::string::npos) break;
    auto folder = names_.find(nameKey(path.substr(0, cut)));
    if (folder != names_.end()) {
      const std::string name = path.substr(cut + 1, end - cut - 1);
      if (plainName(name))
        folder->second.insert(nameKey(name));
      else
        names_.erase(folder);
    }
    end = cut;
  }
}

bool FreshFolders::surelyAbsent(const std::string& path) const {
  const size_t cut = path.find_last_of(separator_);
  if (cut == std::string::npos) return false;
  const std::string name = path.substr(cut + 1);
  auto folder = names_.find(nameKey(path.substr(0, cut)));
  return folder != names_.end() && plainName(name) && folder->second.count(nameKey(name)) == 0;
}

}  // namespace vrelok
