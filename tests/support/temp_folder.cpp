/*
 * Makes fresh temporary folders and reads files whole. Each folder's name joins a steady-clock
 * stamp with a process-wide counter, so folders made within the same tick still get different
 * names.
 */
#include "temp_folder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fs.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() : TempFolder(fs::temp_directory_path().generic_u8string()) {}

TempFolder::TempFolder(const std::string& base) {
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path p = fs::u8path(base) / ("vrelok-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  fs::create_directories(p);
  path_ = p.generic_u8string();
}

// Read-only files too: the tests make them, and Windows refuses to delete them.
TempFolder::~TempFolder() { platform::removeTree(path_, nullptr, platform::ReadOnly::Delete); }

// Reads in binary, so line ends stay as they are on disk; a file that cannot be opened gives an
// empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(fs::u8path(path), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder of that name does not count as a file.
bool fileExists(const std::string& path) { return fs::is_regular_file(fs::u8path(path)); }
