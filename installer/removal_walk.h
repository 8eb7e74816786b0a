#pragma once
// The walk that takes the Czech items out of the host's builds. Shared by
// Vrelok's installation and the removal tools.
#include <functional>
#include <string>

#include "fs.h"

namespace vrelok {

struct RemovalFailure {
  std::string path;             // the item that could not be deleted
  platform::SystemError error;  // and the system's reason
  bool notListed = false;       // path is a folder whose content could not be read
};
// Told of each failed deletion or listing; returns whether the walk goes on.
using RemovalFailureHandler = std::function<bool(const RemovalFailure&)>;

// Visits everything below the production folder, each folder before its
// content, and deletes the Czech items: "cs-CZ" entries with their content,
// "cz-html" folders with the "cz-html.html" page beside them, and
// "czech_cz.xml" in "Translations" folders. Entries whose path contains
// keepName (the running build) are left alone; an empty keepName exempts
// nothing. Links and junctions are never entered. A folder that cannot be
// listed is a failure (it may hold Czech items); one that is not there is not.
// Returns false when the walk was stopped by the handler.
bool removeTranslationFiles(const std::string& productionFolder, const std::string& keepName,
                            const RemovalFailureHandler& onFailure);

}  // namespace vrelok
