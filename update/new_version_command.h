#pragma once
#include <string>

namespace vrelok {

// Adds the new-version button to the quick-access toolbar, before the user's
// name. Without that toolbar, nothing happens and nothing is shown.
void AddNewVersionCommand();

// Asks the download service for the installer's address, downloads it into
// the user's Downloads folder and offers to open that folder. When the address
// or the installer cannot be had, the user is told the download failed.
void DownloadNewVersion();

}  // namespace vrelok
