#pragma once
#include <string>

#include "copy_failure.h"
#include "fs.h"

namespace vrelok {

// Copies a folder tree into target (created if missing; its parent must exist),
// replacing files of the same name, with a percentage in the progress window's
// detail line. Files are copied a few at a time, each under a temporary name
// and moved into place whole, in the order met. The copy stops at the first
// file it cannot copy: false, with that file and the system's reason in
// *failure; that target stays as it was and no file after it is put in place. Entries whose names begin with
// "." are left out; folder links are not entered. With ReadOnly::Delete a
// read-only file in the target is replaced as well.
bool CopyFolderWithProgress(std::string source, std::string target, CopyFailure* failure = nullptr,
                            platform::ReadOnly readOnly = platform::ReadOnly::Keep);

}  // namespace vrelok
