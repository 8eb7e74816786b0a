#pragma once
// What the removal tools share: where the host's builds are, and taking the
// localization's own folders away. The walk itself is installer/'s.
#include <string>

#include "removal_walk.h"

namespace vrelok {

// The host's production folder for the user running the program: the TMP value
// with its first "Temp" replaced by "Autodesk\webdeploy\production"; without a
// "Temp" in it (or without TMP), found from the local application-data folder.
// Empty when neither can be had: then there is nothing to walk.
std::string productionFolderFromTemp();

// The data folder and both add-in folders below the user's profile folder.
void removeLocalizationFolders(const std::string& userProfile, const RemovalFailureHandler& onFailure);

// The line a tool prints for a deletion that failed.
std::string failureLine(const RemovalFailure& failure);

}  // namespace vrelok
