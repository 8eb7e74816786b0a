#pragma once
// What the version check found, for the new-version command: written by
// CheckNewVersion when the add-in starts, read when the user presses the
// button. Both run on the host's user-interface thread.
#include <string>

namespace vrelok {

extern std::string installedVersion;  // "" when none is installed (no version.txt)
extern std::string newVersion;        // the version the maker offers
extern std::string downloadId;        // the offered installer's id at the download service

}  // namespace vrelok
