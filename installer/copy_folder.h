#pragma once
#include <string>

#include "fs.h"

namespace vrelok {

struct CopyFailure {
  std::string path;             // the file that could not be written
  platform::SystemError error;  // and the system's reason
};

// Copies a folder tree into target (created if missing; its parent must exist),
// replacing files of the same name, with a percentage in the progress window's
// detail line. The copy stops at the first file it cannot copy: false, with
// that file and the system's reason in *failure. Entries whose names begin with
// "." are left out; folder links are not entered. With ReadOnly::Delete a
// read-only file in the target is replaced as well.
bool CopyFolderWithProgress(std::string source, std::string target, CopyFailure* failure = nullptr,
                            platform::ReadOnly readOnly = platform::ReadOnly::Keep);

}  // namespace vrelok
