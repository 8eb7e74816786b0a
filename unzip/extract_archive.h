#pragma once
#include <string>
#include <vector>

#include "extract_outcome.h"

namespace vrelok {

// Unpacks the archive into the target folder with the localization's
// password. A failing entry leaves things as they were and the next entry is
// tried all the same. An entry is written to a temporary file and moved into
// place only once it is whole and verified, so a bad entry never destroys the
// file it would have replaced.
//
// `ownItems` are the first parts of entry names (such as "cs-CZ") that belong
// to the program: a read-only file among them is replaced all the same, its
// attribute having come with an earlier archive. Anywhere else a read-only
// file stays as it is, and its entry fails.
ExtractOutcome ExtractArchive(const std::string& archivePath, const std::string& targetFolder,
                              const std::vector<std::string>& ownItems = {});

}  // namespace vrelok
