/*
 * Reads ZIP header fields: attribute bits as the system in the version-made-by high byte writes
 * them, UT timestamps from the extra field, a password check on the encryption header, and the
 * name's encoding.
 */
#include "zip_entry.h"

#include <algorithm>

#include "codepage.h"
#include "zip_cipher.h"

namespace vrelok {

EntryAttributes entryAttributes(uint16_t versionMadeBy, uint32_t externalAttributes) {
  EntryAttributes a;
  const unsigned system = versionMadeBy >> 8;
  if (system == 0 || system == 7 || system == 11 || system == 14) {  // FAT, Macintosh, NTFS, VFAT
    a.readOnly = externalAttributes & 0x01;
    a.hidden = externalAttributes & 0x02;
    a.system = externalAttributes & 0x04;
    a.directory = externalAttributes & 0x10;
    a.archive = externalAttributes & 0x20;
  } else {  // Unix-style mode in the upper 16 bits
    const uint32_t mode = externalAttributes >> 16;
    // Bit 30 is the mode's directory type bit (040000 moved up 16), bit 23 the owner-write bit
    // (0200).
    a.directory = externalAttributes & (1u << 30);
    a.readOnly = !(externalAttributes & (1u << 23));
    a.archive = true;
    a.symbolicLink = (mode & 0170000) == 0120000;
  }
  return a;
}

ExtendedTimes extendedTimestamps(const unsigned char* extra, size_t size) {
  ExtendedTimes t;
  size_t at = 0;
  // Each record is a 2-byte id and a 2-byte length, little-endian, then its data; a record running
  // past size ends the scan.
  while (extra && at + 4 <= size) {
    const unsigned id = extra[at] | (extra[at + 1] << 8);
    const size_t length = extra[at + 2] | (extra[at + 3] << 8);
    const unsigned char* data = extra + at + 4;
    if (at + 4 + length > size) break;
    // Only the first UT record counts: its flag bits say which times follow, in the order
    // modification, access, creation, and a time whose four bytes are missing stays empty.
    if (id == 0x5455 && length >= 1) {
      const unsigned flags = data[0];
      size_t pos = 1;
      auto next = [&](std::optional<int64_t>& into) {
        if (pos + 4 > length) return;
        uint32_t v = static_cast<uint32_t>(data[pos]) | (static_cast<uint32_t>(data[pos + 1]) << 8) |
                     (static_cast<uint32_t>(data[pos + 2]) << 16) | (static_cast<uint32_t>(data[pos + 3]) << 24);
        // Read as signed 32-bit, so values from 0x80000000 up become negative seconds, before
        // 1970.
        into = static_cast<int64_t>(static_cast<int32_t>(v));
        pos += 4;
      };
      if (flags & 1) next(t.modification);
      if (flags & 2) next(t.access);
      if (flags & 4) next(t.creation);
      return t;
    }
    at += 4 + length;
  }
  return t;
}

bool passwordFits(const std::string& password, const unsigned char header[12], uint16_t flags, uint32_t dosDateTime,
                  uint32_t crc) {
  CipherKeys keys = cipherKeys(password);
  unsigned char plain[12];
  // Decrypted on a copy, so the caller's header stays as read.
  std::copy(header, header + 12, plain);
  decrypt(keys, plain, sizeof plain);
  const unsigned char expected =
      (flags & 0x08) ? static_cast<unsigned char>((dosDateTime >> 8) & 0xff) : static_cast<unsigned char>(crc >> 24);
  return plain[11] == expected;
}

std::string entryNameToUtf8(const std::string& stored, uint16_t flags) {
  if ((flags & 0x800) || platform::isValidUtf8(stored)) return stored;
  return platform::cp1250ToUtf8(stored);
}

}  // namespace vrelok
