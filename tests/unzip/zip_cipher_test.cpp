// Decrypting several streams side by side gives each stream what decrypting
// it alone gives, whatever the streams' lengths and number.
#include "zip_cipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zip_entry.h"

using vrelok::CipherKeys;
using vrelok::CipherStream;

namespace {

// Fills a buffer of the given size from a generator seeded per call, so each stream's bytes differ
// from the others' but repeat from run to run.
std::vector<unsigned char> bytes(size_t size, uint32_t seed) {
  std::vector<unsigned char> b(size);
  for (unsigned char& c : b) {
    // Each step advances the 32-bit state, and the byte kept is bits 16 to 23 of the new state.
    seed = seed * 1103515245u + 12345u;
    c = static_cast<unsigned char>(seed >> 16);
  }
  return b;
}

bool sameKeys(const CipherKeys& a, const CipherKeys& b) { return a.k0 == b.k0 && a.k1 == b.k1 && a.k2 == b.k2; }

}  // namespace

TEST(ZipCipher, SideBySideDecryptsEachStreamAsAlone) {
  // Covers no streams at all, a lone empty stream, empty streams among others, equal lengths, and
  // a mix from 1 byte up to 5000.
  const std::vector<std::vector<size_t>> cases = {
      {}, {0}, {7}, {3, 0, 12}, {16, 16, 16, 16}, {1, 2, 3, 4, 5}, {5000, 1, 700, 700, 12, 0, 3000, 64, 65, 9},
  };
  const CipherKeys start = vrelok::cipherKeys(vrelok::kArchivePassword);
  for (const std::vector<size_t>& sizes : cases) {
    SCOPED_TRACE(::testing::PrintToString(sizes));
    std::vector<std::vector<unsigned char>> alone, together;
    std::vector<CipherKeys> aloneKeys;
    std::vector<CipherStream> streams;
    for (size_t i = 0; i < sizes.size(); ++i) {
      alone.push_back(bytes(sizes[i], static_cast<uint32_t>(i + 1)));
      together.push_back(alone.back());
      // Each alone stream decrypts from a copy of the same start keys, as each side-by-side stream
      // does.
      CipherKeys k = start;
      vrelok::decrypt(k, alone.back().data(), alone.back().size());
      aloneKeys.push_back(k);
    }
    for (std::vector<unsigned char>& t : together) streams.push_back(CipherStream{start, t.data(), t.size()});
    vrelok::decryptSideBySide(streams);
    for (size_t i = 0; i < sizes.size(); ++i) {
      EXPECT_TRUE(together[i] == alone[i]) << "stream " << i;
      EXPECT_TRUE(sameKeys(streams[i].keys, aloneKeys[i])) << "stream " << i;
      // Side-by-side decryption consumes each stream, so every size must reach zero however long
      // it began.
      EXPECT_EQ(streams[i].size, 0u);
    }
  }
}
