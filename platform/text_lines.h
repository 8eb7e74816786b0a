#pragma once
// Text files as a text reader sees them, on either system.
#include <string>
#include <vector>

namespace platform {

// The lines without their ends: LF or CR LF ends a line, and a last line
// without an end still counts ("" has no lines, "a\n" one).
std::vector<std::string> textLines(const std::string& text);

}  // namespace platform
