/*
 * Checks a fuzz run's results on disk by listing folders through platform::listDirectory, so that
 * targets can assert what the run left behind.
 */
#include "tree_check.h"

#include <algorithm>

#include "fs.h"

bool onlyTheseEntries(const std::string& folder, const std::vector<std::string>& names) {
  auto entries = platform::listDirectory(folder);
  // A folder that cannot be listed fails the check, as does any difference in count; since a
  // folder's names are unique, the count plus membership means exactly these names.
  if (!entries || entries->size() != names.size()) return false;
  for (const platform::DirEntry& e : *entries)
    if (std::find(names.begin(), names.end(), e.name) == names.end()) return false;
  return true;
}

bool noLinksNorTemporaryFiles(const std::string& folder) {
  auto entries = platform::listDirectory(folder);
  if (!entries) return false;
  for (const platform::DirEntry& e : *entries) {
    // Links are rejected before the directory test, so a linked folder is never followed by the
    // recursion.
    if (e.isLink) return false;
    // The extraction's temporary file; an entry of that name is never unpacked.
    if (!e.isDirectory && e.name == ".vrelok-part") return false;
    if (e.isDirectory && !noLinksNorTemporaryFiles(folder + "/" + e.name)) return false;
  }
  return true;
}
