#pragma once
// The traditional PKWARE encryption of ZIP entries, decrypting side.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vrelok {

struct CipherKeys {
  uint32_t k0 = 0x12345678u, k1 = 0x23456789u, k2 = 0x34567890u;
};

// The keys after the password: where every entry's encryption header starts.
CipherKeys cipherKeys(const std::string& password);

// Decrypts in place, the keys going on with the data.
void decrypt(CipherKeys& keys, unsigned char* data, size_t size);

// One entry's bytes to decrypt in place, and its keys.
struct CipherStream {
  CipherKeys keys;
  unsigned char* data = nullptr;
  size_t size = 0;
};

// Each stream decrypted as decrypt() would, several side by side: every byte
// waits for the byte before it in its own stream (the keys follow the
// plain text), so one stream keeps the processor waiting where four keep it
// busy. Leaves each stream's data and size at its end.
void decryptSideBySide(std::vector<CipherStream>& streams);

}  // namespace vrelok
