#pragma once
// Whether the maker offers a newer localization than the one installed.
#include <string>

#include "service_answers.h"

namespace vrelok {

// The value of "version.txt" beside the add-in module: the last line without
// its first character; "" when the file is missing or unreadable.
std::string ReadInstalledVersion();

// Reads the installed version, asks the version service and adds the
// new-version button when a newer version is offered or none is installed.
void CheckNewVersion();

}  // namespace vrelok
