#pragma once
// An archive's bytes for minizip. minizip reads every header field a byte at
// a time and seeks before every header; straight to the system, each of those
// is a system call. Here the file is opened once and read in large blocks, and
// seeks and small reads are served from the blocks while they fall inside.
#include <ioapi.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fs.h"

namespace vrelok {

class ArchiveReader {
 public:
  explicit ArchiveReader(const std::string& path);
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  bool isOpen() const { return file_.has_value(); }
  uint64_t size() const { return file_ ? file_->size() : 0; }

  // minizip's file functions over this reader, for unzOpen2_64: its "open"
  // gives this reader whatever the path (nothing when the file did not open),
  // its "close" leaves the file open. The reader owns the file and must
  // outlive the unzFile.
  zlib_filefunc64_def functions();

  // The size bytes at offset, without moving the position minizip reads at;
  // false when the file holds fewer or cannot be read.
  bool readAt(uint64_t offset, void* data, size_t size);

  // The same, straight from the file, past the blocks: safe on any thread
  // while this one reads (a writer reading an entry of its own).
  bool readStraight(uint64_t offset, void* data, size_t size);

 private:
  struct Block {
    uint64_t start = 0;
    size_t length = 0;  // 0: holds nothing
    uint64_t lastUse = 0;
    std::vector<unsigned char> bytes;
  };

  static voidpf ZCALLBACK openStream(voidpf opaque, const void* path, int mode);
  static uLong ZCALLBACK readStream(voidpf opaque, voidpf stream, void* data, uLong size);
  static uLong ZCALLBACK writeStream(voidpf opaque, voidpf stream, const void* data, uLong size);
  static ZPOS64_T ZCALLBACK tellStream(voidpf opaque, voidpf stream);
  static long ZCALLBACK seekStream(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);
  static int ZCALLBACK closeStream(voidpf opaque, voidpf stream);
  static int ZCALLBACK streamError(voidpf opaque, voidpf stream);

  // Copies what the file holds of size bytes at offset: the number copied.
  size_t copy(uint64_t offset, unsigned char* data, size_t size);
  Block* blockHolding(uint64_t offset);
  Block& load(uint64_t offset);

  std::optional<platform::InputFile> file_;
  Block blocks_[2];
  uint64_t uses_ = 0;
  uint64_t position_ = 0;
  bool failed_ = false;
};

}  // namespace vrelok
