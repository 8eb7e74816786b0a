/*
 * Reads small files whole in binary mode and splits text into lines, dropping LF or CR LF ends.
 */
#include "text_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fs.h"

namespace platform {

std::optional<std::string> readFile(const std::string& path) {
  if (!isRegularFile(path)) return std::nullopt;
  // u8path reads the string as UTF-8, so non-ASCII paths open on Windows as well.
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return content.str();
}

std::vector<std::string> textLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Only a CR right before the LF goes: "a\r\nb" gives "a" and "b", and "\n" gives one empty
    // line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace platform
