#pragma once
// An entry's data as minizip's unzReadCurrentFile gives it: the same bytes of
// the archive in the same pieces, inflated the same way, so that a damaged
// entry fails where it always failed. The decryption is done here: the small
// encrypted entries that follow one another are decrypted side by side,
// ahead of their turn, which minizip's one byte at a time cannot do.
#include <unzip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "archive_reader.h"
#include "zip_cipher.h"

namespace vrelok {

class EntryData {
 public:
  EntryData(ArchiveReader& reader, const std::string& password);
  ~EntryData();
  EntryData(const EntryData&) = delete;
  EntryData& operator=(const EntryData&) = delete;

  // The entry minizip has just opened raw: its bytes start at `at`
  // (unzGetCurrentFileZStreamPos64; an encrypted entry's with its encryption
  // header, which must fit the password). False when the entry cannot be read
  // at all, as minizip's own opening would have failed.
  bool begin(uint64_t at, const unz_file_info64& info);

  // Like unzReadCurrentFile: the number of bytes given, 0 at the end, below 0
  // on failure.
  int read(void* out, unsigned size);

  // The CRC-32 of the bytes given so far.
  uLong crc() const { return crc_; }

 private:
  // An entry decrypted ahead: the bytes at `at`, its encryption header and
  // the `size` bytes after it, at `offset` in group_.
  struct Ahead {
    uint64_t at, size;
    size_t offset;
  };

  const unsigned char* nextPiece(unsigned size);
  // The entry's bytes decrypted ahead; nothing when it is to be decrypted as it is read.
  const Ahead* aheadFor(uint64_t at, uint64_t size);
  void decryptAhead(uint64_t at, uint64_t size);

  ArchiveReader& reader_;
  const CipherKeys passwordKeys_;
  z_stream stream_{};
  bool inflating_ = false;  // stream_ is set up

  int method_ = 0;
  bool encrypted_ = false;
  uint64_t restCompressed_ = 0, restUncompressed_ = 0;
  uLong crc_ = 0;
  uint64_t position_ = 0;                 // the next piece of a streamed entry
  CipherKeys keys_;                       // and its keys
  const unsigned char* plain_ = nullptr;  // the next piece of an entry decrypted ahead
  std::vector<unsigned char> piece_;

  std::vector<unsigned char> group_;
  std::vector<Ahead> ahead_;
  size_t next_ = 0;           // in ahead_, the entry looked for first
  bool aheadServed_ = false;  // an entry after the first of ahead_ was read
  unsigned wasted_ = 0;       // groups in a row that served only their first entry
  unsigned streamFor_ = 0;    // entries to decrypt as they are read before the next group
};

}  // namespace vrelok
