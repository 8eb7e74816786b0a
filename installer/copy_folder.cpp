#include "copy_folder.h"

#include <cstdint>

#include "file_copies.h"
#include "fs.h"
#include "splash_screen.h"

namespace vrelok {
namespace {

const size_t kCopiers = 4;

// Queues the folder's files, its subfolders' where they stand; false once a
// copy has failed.
bool copyTree(const std::string& source, const std::string& target, FileCopies& copies) {
  auto entries = platform::listDirectory(source);
  uint64_t fileCount = 0;
  if (entries)
    for (const auto& e : *entries)
      if (e.isFile) ++fileCount;
  // One stage per 5 %. A folder of fewer than 20 files has no stages: it copies
  // without a progress text rather than divide by zero.
  const int64_t step = static_cast<int64_t>(static_cast<double>(fileCount) * 0.05);
  int64_t done = step, lastShown = 0;

  platform::createDirectory(target);
  if (!entries) return true;

  for (const auto& e : *entries) {
    if (step > 0) {
      int64_t stage = done / step;
      if (stage > 20) stage = 20;
      if (stage > 0 && stage != lastShown) {
        // Held only for the call: the window keeps its own copy.
        const std::string text =
            "Kopíruje se " + std::to_string(fileCount) + " souborů. Hotovo " + std::to_string(stage * 5) + " %";
        CSplashScreen::ShowDetail(text.c_str());
        lastShown = stage;
      }
    }
    if (e.name.empty() || e.name[0] == '.') continue;
    const std::string from = source + platform::pathSeparator() + e.name;
    const std::string to = target + platform::pathSeparator() + e.name;
    if (e.isDirectory) {
      if (!copyTree(from, to, copies)) return false;
      ++done;
    } else if (e.isLink && !platform::isRegularFile(from)) {
      continue;  // a link to a folder: its content is not the host's help
    } else if (copies.add(from, to)) {
      ++done;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CopyFolderWithProgress(std::string source, std::string target, CopyFailure* failure,
                            platform::ReadOnly readOnly) {
  FileCopies copies(kCopiers, readOnly);
  copyTree(source, target, copies);
  const std::optional<CopyFailure> failed = copies.finish();
  if (failed && failure) *failure = *failed;
  return !failed;
}

}  // namespace vrelok
