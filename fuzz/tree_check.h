#pragma once
// What a fuzz target sees on disk after a run.
#include <string>
#include <vector>

// The folder holds exactly these names (folders or files).
bool onlyTheseEntries(const std::string& folder, const std::vector<std::string>& names);

// Nothing below the folder is a link or the extraction's temporary file.
bool noLinksNorTemporaryFiles(const std::string& folder);
