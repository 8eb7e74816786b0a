#pragma once
// Builds ZIP archives the way the localization's archives are made: entries
// encrypted with the traditional PKWARE encryption and the fixed password,
// deflated, with extended timestamps. Used by the packer program, the tests and
// the staging of a demo profile.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vrelok {

struct PackEntry {
  std::string name;  // stored as given ("/" separators; a folder ends with "/")
  std::string data;
  uint32_t dosTime = 0x58210000;                       // 2024-01-01 00:00 local
  std::optional<int64_t> modified, accessed, created;  // Unix seconds; written as a "UT" block when set
  uint32_t externalAttributes = 0x20;                  // DOS attributes: archive
  uint16_t versionMadeBy = 20;                         // high byte: 0 = DOS/FAT
};

struct PackOptions {
  std::optional<std::string> password;  // empty: no encryption
  bool deflate = true;
};

// Writes the entries in order. False and a reason in *error on failure.
bool writeArchive(const std::string& archive, const std::vector<PackEntry>& entries, const PackOptions& options,
                  std::string* error);

// Every file and folder below folder, names relative to it, times from the disk.
bool packFolder(const std::string& archive, const std::string& folder, const PackOptions& options, std::string* error);

uint32_t unixToDosTime(int64_t unixSeconds);

}  // namespace vrelok
