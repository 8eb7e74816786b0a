#pragma once
#include <string>

namespace vrelok {

// Unpacks the archive into the target folder with the localization's
// password. Reports nothing: a missing or damaged archive, or a failing entry,
// leaves things as they were and the next entry is tried. An entry is written
// to a temporary file and moved into place only once it is whole and verified,
// so a bad entry never destroys the file it would have replaced.
void ExtractArchive(const std::string& archivePath, const std::string& targetFolder);

}  // namespace vrelok
