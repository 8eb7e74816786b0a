/*
 * Converts between Windows-1250 and UTF-8 through one table of the 128 high bytes: decoding looks
 * each byte up, encoding searches the table for each code point nextCodePoint decodes, and
 * isValidUtf8 runs the same decoder without output.
 */
#include "codepage.h"

#include <cstdint>

namespace platform {
namespace {

// Unicode of the bytes 0x80-0xFF; 0 where the code page has no character.
const uint16_t kHigh[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Writes at most three bytes, so only code points below U+10000; every table value and U+FFFD are
// in that range.
void appendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one character at i; false for invalid UTF-8 (then i moves one byte).
bool nextCodePoint(const std::string& s, size_t& i, uint32_t& c) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  // The lead byte sets the count of continuation bytes: 110xxxxx one, 1110xxxx two, 11110xxx
  // three; a continuation byte or 0xF8 and above is invalid.
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  // A sequence cut off by the string's end fails: with two bytes left, a three-byte lead (extra 2)
  // gives i + 2 >= size; a one-byte character never fails here.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0)) {
    ++i;
    return false;
  }
  // Keeps the lead byte's payload bits: mask 0x1F, 0x0F or 0x07 for one, two or three extra bytes.
  c = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((n & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    c = (c << 6) | (n & 0x3F);
  }
  static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  i += static_cast<size_t>(extra) + 1;
  // Rejects overlong forms (C0 80 decodes to 0, below kMin[1]), values past U+10FFFF and surrogate
  // halves, after i has moved past the whole sequence.
  return c >= kMin[extra] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

}  // namespace

std::string cp1250ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    unsigned char b = static_cast<unsigned char>(ch);
    uint32_t c = b < 0x80 ? b : kHigh[b - 0x80];
    appendUtf8(out, c ? c : 0xFFFD);
  }
  return out;
}

std::string utf8ToCp1250(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    uint32_t c = 0;
    if (!nextCodePoint(utf8, i, c)) {
      out += '?';
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    char mapped = '?';
    // Only c of 0x80 and above gets here, so the table's zero entries never match.
    for (int k = 0; k < 128; ++k)
      if (kHigh[k] == c) mapped = static_cast<char>(0x80 + k);
    out += mapped;
  }
  return out;
}

bool isValidUtf8(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    uint32_t c = 0;
    if (!nextCodePoint(bytes, i, c)) return false;
  }
  return true;
}

}  // namespace platform
