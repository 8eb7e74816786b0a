#pragma once
// Small files read whole, and text read as a text reader sees it, on either system.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A regular file's bytes as they are; nothing when it is missing, is not a
// regular file or cannot be read.
std::optional<std::string> readFile(const std::string& path);

// The lines without their ends: LF or CR LF ends a line, and a last line
// without an end still counts ("" has no lines, "a\n" one).
std::vector<std::string> textLines(const std::string& text);

}  // namespace platform
