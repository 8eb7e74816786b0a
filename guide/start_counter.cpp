// The counter file is replaced through a temporary file in the same folder, so
// a start that is interrupted never leaves it empty or half written.
#include "start_counter.h"

#include <cctype>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fs.h"
#include "module_path.h"
#include "platform.h"
#include "text_file.h"

namespace tondrel {
namespace {

// Written as a text-mode file is on each system; both ends are read.
#if defined(_WIN32)
const char kLineEnd[] = "\r\n";
#else
const char kLineEnd[] = "\n";
#endif

// An address inside this module: its file is found from it.
const char kInsideTheModule = 0;

bool endsWithIgnoringCase(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) !=
        std::tolower(static_cast<unsigned char>(tail[i])))
      return false;
  return true;
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  char text[32] = "";
  if (!local || std::strftime(text, sizeof text, "%d.%m.%Y", local) == 0) return std::string();
  return text;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// The decimal number at the start of a line: leading blanks and a sign are
// allowed, the rest of the line is ignored. No number, or one outside the
// 32-bit range, gives 0.
int32_t countAtStart(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  const int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t value = 0;
  size_t digits = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i, ++digits) {
    value = value * 10 + (line[i] - '0');
    if (value > limit) return 0;
  }
  if (digits == 0) return 0;
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) return 0;
  return static_cast<int32_t>(value);
}

bool writeNewFile(const std::string& path, const std::string& text) {
  std::optional<platform::NewFile> file = platform::NewFile::create(path);
  if (!file) return false;
  const bool written = file->write(text.data(), text.size());
  return file->close() && written;
}

// A file that cannot be written is not reported: the count then stays.
void replaceContent(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".new";
  if (!writeNewFile(temporary, text) || !platform::replaceFile(temporary, path)) platform::removeItem(temporary);
}

// The module's path with its suffix replaced by "_Info.txt".
std::string counterFilePath(const std::string& modulePath) {
  // Only the suffix of the file name is replaced: a ".dll" earlier in the path
  // (a folder "x.dll") would otherwise move the counter into a folder that
  // does not exist, and a name without it would make the module its own counter.
  // On Windows the suffix is ".dll", in the native build ".so".
  const std::string suffix = platform::moduleSuffix();
  std::string base = modulePath;
  if (endsWithIgnoringCase(base, suffix)) base.resize(base.size() - suffix.size());
  return base + "_Info.txt";
}

}  // namespace

CountedStart countStart(const std::string& content) {
  std::vector<std::string> lines = platform::textLines(content);
  CountedStart counted;
  if (lines.size() >= 2) {
    counted.earlier = countAtStart(lines[1]);
    const int32_t next = counted.earlier == std::numeric_limits<int32_t>::max() ? counted.earlier : counted.earlier + 1;
    lines[1] = std::to_string(next);
  } else {
    lines.push_back("1");
  }
  for (const std::string& line : lines) counted.content += line + kLineEnd;
  return counted;
}

int32_t updateStartCounter() {
  const std::string modulePath = platform::modulePathOf(&kInsideTheModule);
  // Without its own path the module has nowhere to count: a first start that
  // does not advance, as when the file cannot be written.
  if (modulePath.empty()) return 0;
  const std::string path = counterFilePath(modulePath);

  if (!platform::pathExists(path)) {
    replaceContent(path, today() + kLineEnd + "1");
    return 0;
  }
  std::optional<std::string> content = platform::readFile(path);
  if (!content) return -1;
  const CountedStart counted = countStart(*content);
  replaceContent(path, counted.content);
  return counted.earlier;
}

}  // namespace tondrel
