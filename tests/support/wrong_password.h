#pragma once
// An archive packed with another password than the localization's. Its
// encryption header is random, and one time in 256 a wrong password still
// passes the header's check byte (the data then reads as damaged): the
// archive is packed again until the localization's password is refused by
// the first entry's header, as a test of the wrong password needs.
#include <string>
#include <vector>

#include "pack.h"
#include "tree.h"
#include "zip_entry.h"

inline bool packWithWrongPassword(const std::string& path, const std::vector<vrelok::PackEntry>& entries) {
  vrelok::PackOptions o;
  o.password = std::string("not the password");
  auto u16 = [](const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b.at(at)) |
                                 (static_cast<unsigned char>(b.at(at + 1)) << 8));
  };
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!vrelok::writeArchive(path, entries, o, nullptr)) return false;
    const std::string b = readFile(path);
    const size_t header = 30 + u16(b, 26) + u16(b, 28);
    if (b.size() < header + 12) return false;
    const uint32_t dosDateTime = (u16(b, 12) << 16) | u16(b, 10);
    const uint32_t crc = u16(b, 14) | (u16(b, 16) << 16);
    if (!vrelok::passwordFits(std::string(vrelok::kArchivePassword),
                              reinterpret_cast<const unsigned char*>(b.data() + header), static_cast<uint16_t>(u16(b, 6)),
                              dosDateTime, crc))
      return true;
  }
  return false;
}
