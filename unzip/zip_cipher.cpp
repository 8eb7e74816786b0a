/*
 * Decrypts traditional PKWARE-encrypted entry data in place. Three keys start from fixed values
 * and are stirred by each password byte. Each data byte is then XORed with a byte taken from k2,
 * and the keys are stirred by the plain byte that yields. decryptSideBySide runs up to four
 * streams interleaved. Every path copies the keys into locals, runs step, then writes back keys,
 * data and size.
 */
#include "zip_cipher.h"

#include <zlib.h>

#include <algorithm>

namespace vrelok {
namespace {

// The keys live in locals for the length of a loop: in a structure they would
// go through memory at every byte, which the output bytes may alias.
inline unsigned char step(const z_crc_t* table, uint32_t& k0, uint32_t& k1, uint32_t& k2, unsigned char in) {
  // Only the low byte of the product survives the cast: it is the keystream byte XORed into the
  // input.
  const uint32_t t = (k2 & 0xffff) | 2;
  const unsigned char c = static_cast<unsigned char>(in ^ ((t * (t ^ 1)) >> 8));
  // The keys take the plain byte c, not the input, so within one stream each byte needs the one
  // before it done.
  k0 = table[(k0 ^ c) & 0xff] ^ (k0 >> 8);
  k1 = (k1 + (k0 & 0xff)) * 134775813u + 1;
  k2 = table[(k2 ^ (k1 >> 24)) & 0xff] ^ (k2 >> 8);
  return c;
}

void advance(CipherStream& s, size_t n) {
  s.data += n;
  s.size -= n;
}

void decryptOne(CipherStream& s, size_t n) {
  const z_crc_t* table = get_crc_table();
  uint32_t a0 = s.keys.k0, a1 = s.keys.k1, a2 = s.keys.k2;
  unsigned char* a = s.data;
  for (size_t i = 0; i < n; ++i) a[i] = step(table, a0, a1, a2, a[i]);
  s.keys = CipherKeys{a0, a1, a2};
  advance(s, n);
}

void decryptTwo(CipherStream& s, CipherStream& t, size_t n) {
  const z_crc_t* table = get_crc_table();
  uint32_t a0 = s.keys.k0, a1 = s.keys.k1, a2 = s.keys.k2;
  uint32_t b0 = t.keys.k0, b1 = t.keys.k1, b2 = t.keys.k2;
  unsigned char *a = s.data, *b = t.data;
  for (size_t i = 0; i < n; ++i) {
    a[i] = step(table, a0, a1, a2, a[i]);
    b[i] = step(table, b0, b1, b2, b[i]);
  }
  s.keys = CipherKeys{a0, a1, a2};
  t.keys = CipherKeys{b0, b1, b2};
  advance(s, n);
  advance(t, n);
}

void decryptFour(CipherStream* const lanes[4], size_t n) {
  const z_crc_t* table = get_crc_table();
  uint32_t a0 = lanes[0]->keys.k0, a1 = lanes[0]->keys.k1, a2 = lanes[0]->keys.k2;
  uint32_t b0 = lanes[1]->keys.k0, b1 = lanes[1]->keys.k1, b2 = lanes[1]->keys.k2;
  uint32_t c0 = lanes[2]->keys.k0, c1 = lanes[2]->keys.k1, c2 = lanes[2]->keys.k2;
  uint32_t d0 = lanes[3]->keys.k0, d1 = lanes[3]->keys.k1, d2 = lanes[3]->keys.k2;
  unsigned char *a = lanes[0]->data, *b = lanes[1]->data, *c = lanes[2]->data, *d = lanes[3]->data;
  for (size_t i = 0; i < n; ++i) {
    a[i] = step(table, a0, a1, a2, a[i]);
    b[i] = step(table, b0, b1, b2, b[i]);
    c[i] = step(table, c0, c1, c2, c[i]);
    d[i] = step(table, d0, d1, d2, d[i]);
  }
  lanes[0]->keys = CipherKeys{a0, a1, a2};
  lanes[1]->keys = CipherKeys{b0, b1, b2};
  lanes[2]->keys = CipherKeys{c0, c1, c2};
  lanes[3]->keys = CipherKeys{d0, d1, d2};
  for (int i = 0; i < 4; ++i) advance(*lanes[i], n);
}

}  // namespace

// The same key update as step, with the password bytes as plain text; an empty password leaves the
// starting keys.
CipherKeys cipherKeys(const std::string& password) {
  const z_crc_t* table = get_crc_table();
  CipherKeys k;
  for (char ch : password) {
    k.k0 = table[(k.k0 ^ static_cast<unsigned char>(ch)) & 0xff] ^ (k.k0 >> 8);
    k.k1 = (k.k1 + (k.k0 & 0xff)) * 134775813u + 1;
    k.k2 = table[(k.k2 ^ (k.k1 >> 24)) & 0xff] ^ (k.k2 >> 8);
  }
  return k;
}

void decrypt(CipherKeys& keys, unsigned char* data, size_t size) {
  CipherStream s{keys, data, size};
  decryptOne(s, size);
  keys = s.keys;
}

void decryptSideBySide(std::vector<CipherStream>& streams) {
  // Up to four streams at a time; as one ends, the next waiting one joins.
  CipherStream* lanes[4] = {};
  size_t count = 0, next = 0;
  for (;;) {
    // Lanes whose stream has ended are dropped and the rest keep their order; free lanes then take
    // the next waiting streams, skipping those with no bytes.
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
      if (lanes[i]->size > 0) lanes[kept++] = lanes[i];
    count = kept;
    for (; count < 4 && next < streams.size(); ++next)
      if (streams[next].size > 0) lanes[count++] = &streams[next];
    if (count == 0) return;
    // Each round runs as many bytes as the shortest lane has, so at least one lane ends and is
    // refilled: sizes 10, 3, 7, 7 run 3 bytes, then the 3-byte lane is replaced.
    if (count == 4) {
      decryptFour(lanes, std::min({lanes[0]->size, lanes[1]->size, lanes[2]->size, lanes[3]->size}));
    } else if (count >= 2) {
      // With three lanes only the first two run here; the third waits for a later round.
      decryptTwo(*lanes[0], *lanes[1], std::min(lanes[0]->size, lanes[1]->size));
    } else {
      decryptOne(*lanes[0], lanes[0]->size);
    }
  }
}

}  // namespace vrelok
