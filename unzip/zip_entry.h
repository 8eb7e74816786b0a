#pragma once
// What an archive entry's header says about the file it makes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vrelok {

// The fixed password of the localization's archives.
inline constexpr const char kArchivePassword[] = "Kq4]w;Tz8!pR2&mV(e6#Hs}b9?xN.";

struct EntryAttributes {
  bool directory = false, readOnly = false, hidden = false, system = false, archive = false;
  bool symbolicLink = false;
};
// From the external attributes, read as the system that made the entry writes them.
EntryAttributes entryAttributes(uint16_t versionMadeBy, uint32_t externalAttributes);

// The extended-timestamp block ("UT") of an extra field: Unix seconds of the
// times it carries.
struct ExtendedTimes {
  std::optional<int64_t> modification, access, creation;
};
ExtendedTimes extendedTimestamps(const unsigned char* extra, size_t size);

// Whether the password opens an entry, from its 12-byte encryption header:
// the last decrypted byte must be the high byte of the CRC, or of the DOS time
// when the entry has a data descriptor (flag bit 3).
bool passwordFits(const std::string& password, const unsigned char header[12], uint16_t flags, uint32_t dosDateTime,
                  uint32_t crc);

// An entry's stored name as UTF-8: flagged UTF-8 or valid UTF-8 as it is, other
// bytes read as the Czech Windows code page.
std::string entryNameToUtf8(const std::string& stored, uint16_t flags);

}  // namespace vrelok
