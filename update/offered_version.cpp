/*
 * Defines the three version-check strings; each starts empty.
 */
#include "offered_version.h"

namespace vrelok {

std::string installedVersion;
std::string newVersion;
std::string downloadId;

}  // namespace vrelok
