#pragma once
// What the removal tools share: where the host's builds are, and taking the
// localization's own folders away. The walk itself is installer/'s.
#include <string>

#include "removal_walk.h"

namespace vrelok {

// The host's production folder for the user running the program:
// "Autodesk\webdeploy\production" in the local application-data folder
// (LOCALAPPDATA; without it, TMP's folder when TMP ends in "Temp", else the
// profile's "AppData\Local"). Empty when none is known: nothing to walk.
std::string productionFolderOfUser();

// The data folder and both add-in folders below the user's profile folder,
// under either name the host's folder has had.
void removeLocalizationFolders(const std::string& userProfile, const RemovalFailureHandler& onFailure);

// The line a tool prints for a deletion or a folder's listing that failed.
std::string failureLine(const RemovalFailure& failure);

}  // namespace vrelok
