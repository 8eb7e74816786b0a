/*
 * Turns the services' text answers into a download id and version, an installer address and a file
 * name, and takes the installed version from a text.
 */
#include "service_answers.h"

#include <vector>

#include "text_file.h"

namespace vrelok {

ServiceAnswer parseServiceAnswer(const std::string& body) {
  ServiceAnswer a;
  if (body == "Tarnelwin\n") {
    a.nothingNew = true;
    return a;
  }
  // Separators are looked for from the second character on.
  auto separator = [&](size_t from) { return from >= body.size() ? std::string::npos : body.find('|', from); };
  const size_t first = separator(1);
  const size_t second = first == std::string::npos ? std::string::npos : separator(first + 1);
  const size_t third = second == std::string::npos ? std::string::npos : separator(second + 1);
  // For "x|12|3.1|y" the separators sit at 1, 4 and 8, giving downloadId "12" and newVersion
  // "3.1".
  auto field = [&](size_t open, size_t close) {
    const size_t begin = open == std::string::npos ? 0 : open + 1;
    const size_t end = close == std::string::npos ? body.size() : close;
    return begin <= end ? body.substr(begin, end - begin) : std::string();
  };
  a.downloadId = field(first, second);
  a.newVersion = field(second, third);
  return a;
}

std::string installerAddress(const std::string& body) {
  const size_t start = body.find("URL=");
  if (start == std::string::npos) return std::string();
  std::string link = body.substr(start + 4);
  // The address ends after the first ".exe" when there is one, else at the line's end or the
  // body's.
  const size_t exe = link.find(".exe");
  if (exe != std::string::npos) return link.substr(0, exe + 4);
  const size_t end = link.find_first_of("\r\n");
  return end == std::string::npos ? link : link.substr(0, end);
}

std::string installerFileName(const std::string& version) {
  std::string safe;
  for (size_t i = 0; i < version.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(version[i]);
    // Two dots in a row become one '_' and both are skipped: "3..1" gives "Kestrova_v3_1.exe".
    if (c == '.' && i + 1 < version.size() && version[i + 1] == '.') {
      safe += '_';
      ++i;
    } else if (c < 0x20 || std::string("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string::npos) {
      // Control characters and the characters Windows forbids in file names each become '_'.
      safe += '_';
    } else {
      safe += static_cast<char>(c);
    }
  }
  return "Kestrova_v" + safe + ".exe";
}

std::string installedVersionIn(const std::string& text) {
  const std::vector<std::string> lines = platform::textLines(text);
  // The version is the last line without its first character; no lines, or an empty last line,
  // give "".
  if (lines.empty() || lines.back().empty()) return std::string();
  return lines.back().substr(1);
}

}  // namespace vrelok
