#pragma once
#include <string>

namespace vrelok {

// Copies a folder tree into target (created if missing; its parent must exist),
// replacing files of the same name, with a percentage in the progress window's
// detail line. A file that cannot be copied is reported in a host message box
// ("Error: " and the system's code) and ends the copy of the folder it lies in.
// Entries whose names begin with "." are left out; folder links are not entered.
void CopyFolderWithProgress(std::string source, std::string target);

}  // namespace vrelok
