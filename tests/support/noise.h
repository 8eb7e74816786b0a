#pragma once
// Bytes that look random and do not compress, the same at every run: a
// xorshift generator from a fixed seed.
#include <cstdint>
#include <string>

inline std::string noiseBytes(size_t size, uint32_t seed = 2463534242u) {
  std::string s(size, '\0');
  uint32_t x = seed;
  for (char& c : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x & 0xff);
  }
  return s;
}
