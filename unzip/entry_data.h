#pragma once
// An entry's data as minizip's unzReadCurrentFile gives it: the same bytes of
// the archive in the same pieces, inflated the same way. The decryption is
// done here: the small encrypted entries that follow one another are
// decrypted side by side, ahead of their turn, which minizip's one byte at a
// time cannot do. The inflating (EntryStream) may also be done elsewhere,
// from the compressed bytes taken whole.
#include <unzip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "archive_reader.h"
#include "zip_cipher.h"

namespace vrelok {

// Where an entry's compressed bytes come from, decrypted, piece by piece.
class PieceSource {
 public:
  // The next `size` bytes; null when they cannot be read.
  virtual const unsigned char* nextPiece(unsigned size) = 0;

 protected:
  ~PieceSource() = default;
};

// An entry's compressed bytes turned into its data as minizip's
// unzReadCurrentFile turns them: the same pieces in, the same limits out, the
// same answers to what inflate says, so that a damaged entry fails where it
// always failed.
class EntryStream {
 public:
  EntryStream() = default;
  ~EntryStream();
  EntryStream(const EntryStream&) = delete;
  EntryStream& operator=(const EntryStream&) = delete;

  // False when inflate cannot be set up.
  bool begin(int method, uint64_t compressedSize, uint64_t uncompressedSize);
  // Like unzReadCurrentFile: the number of bytes given, 0 at the end, below 0
  // on failure.
  int read(void* out, unsigned size, PieceSource& source);
  // The CRC-32 of the bytes given so far.
  uLong crc() const { return crc_; }

 private:
  z_stream stream_{};
  bool inflating_ = false;  // stream_ is set up
  int method_ = 0;
  uint64_t restCompressed_ = 0, restUncompressed_ = 0;
  uLong crc_ = 0;
};

// The pieces minizip reads an entry's compressed bytes in.
const unsigned kEntryPiece = 16384;

class EntryData : private PieceSource {
 public:
  EntryData(ArchiveReader& reader, const std::string& password);
  EntryData(const EntryData&) = delete;
  EntryData& operator=(const EntryData&) = delete;

  // The entry minizip has just opened raw: its bytes start at `at`
  // (unzGetCurrentFileZStreamPos64; an encrypted entry's with its encryption
  // header, which must fit the password). False when the entry cannot be read
  // at all, as minizip's own opening would have failed.
  bool begin(uint64_t at, const unz_file_info64& info);

  // Like unzReadCurrentFile: the number of bytes given, 0 at the end, below 0
  // on failure.
  int read(void* out, unsigned size) { return stream_.read(out, size, *this); }

  // The CRC-32 of the bytes given so far.
  uLong crc() const { return stream_.crc(); }

  // Instead of read: the entry's compressed bytes, decrypted, appended to
  // `out` in the pieces read would take them in; false when a piece cannot be
  // read (`out` then holds those before it).
  bool readCompressed(std::vector<unsigned char>& out);

 private:
  // An entry decrypted ahead: the bytes at `at`, its encryption header and
  // the `size` bytes after it, at `offset` in group_.
  struct Ahead {
    uint64_t at, size;
    size_t offset;
  };

  const unsigned char* nextPiece(unsigned size) override;
  // The entry's bytes decrypted ahead; nothing when it is to be decrypted as it is read.
  const Ahead* aheadFor(uint64_t at, uint64_t size);
  void decryptAhead(uint64_t at, uint64_t size);

  ArchiveReader& reader_;
  const CipherKeys passwordKeys_;
  EntryStream stream_;

  bool encrypted_ = false;
  uint64_t compressed_ = 0;               // the entry's compressed size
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
