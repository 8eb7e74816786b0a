#include "archive_reader.h"

#include <algorithm>
#include <cstring>

namespace vrelok {
namespace {

// Two blocks: minizip goes back and forth between the central directory and
// the entries' data, and each keeps a block of its own. Memory stays flat.
const size_t kBlock = 65536;

ArchiveReader& self(voidpf opaque) { return *static_cast<ArchiveReader*>(opaque); }

}  // namespace

ArchiveReader::ArchiveReader(const std::string& path) : file_(platform::InputFile::open(path)) {}

zlib_filefunc64_def ArchiveReader::functions() {
  zlib_filefunc64_def f;
  f.zopen64_file = &ArchiveReader::openStream;
  f.zread_file = &ArchiveReader::readStream;
  f.zwrite_file = &ArchiveReader::writeStream;
  f.ztell64_file = &ArchiveReader::tellStream;
  f.zseek64_file = &ArchiveReader::seekStream;
  f.zclose_file = &ArchiveReader::closeStream;
  f.zerror_file = &ArchiveReader::streamError;
  f.opaque = this;
  return f;
}

bool ArchiveReader::readAt(uint64_t offset, void* data, size_t size) {
  return copy(offset, static_cast<unsigned char*>(data), size) == size;
}

bool ArchiveReader::readStraight(uint64_t offset, void* data, size_t size) {
  // As far as the file went when opened, as the blocks read it.
  if (!file_ || offset > this->size() || this->size() - offset < size) return false;
  return file_->readAt(offset, data, size) == static_cast<int64_t>(size);
}

ArchiveReader::Block* ArchiveReader::blockHolding(uint64_t offset) {
  for (Block& b : blocks_)
    if (b.length > 0 && offset >= b.start && offset - b.start < b.length) return &b;
  return nullptr;
}

ArchiveReader::Block& ArchiveReader::load(uint64_t offset) {
  // A read that goes on where a block ends continues that block's stream;
  // otherwise the block used least recently makes way.
  Block* victim = blocks_[0].lastUse <= blocks_[1].lastUse ? &blocks_[0] : &blocks_[1];
  for (Block& b : blocks_)
    if (b.length > 0 && b.start + b.length == offset) victim = &b;
  // Near the end, the block ends with the file: the end record and a central
  // directory there come in one read, a small archive whole.
  const uint64_t end = size();
  uint64_t start = offset;
  if (end - offset < kBlock) start = end > kBlock ? end - kBlock : 0;
  if (victim->bytes.empty()) victim->bytes.resize(kBlock);
  const int64_t n =
      file_->readAt(start, victim->bytes.data(), static_cast<size_t>(std::min<uint64_t>(kBlock, end - start)));
  victim->start = start;
  victim->length = n < 0 ? 0 : static_cast<size_t>(n);
  if (n < 0) failed_ = true;
  return *victim;
}

size_t ArchiveReader::copy(uint64_t offset, unsigned char* data, size_t size) {
  const uint64_t end = this->size();
  if (offset >= end) return 0;
  size = static_cast<size_t>(std::min<uint64_t>(size, end - offset));
  size_t done = 0;
  while (done < size) {
    const uint64_t at = offset + done;
    Block* b = blockHolding(at);
    if (!b) {
      if (size - done >= kBlock) {  // as large as a block: straight to the caller
        const int64_t n = file_->readAt(at, data + done, size - done);
        if (n < 0) {
          failed_ = true;
          break;
        }
        done += static_cast<size_t>(n);
        break;
      }
      b = &load(at);
      if (!blockHolding(at)) break;  // the file failed or is shorter now
    }
    b->lastUse = ++uses_;
    const size_t from = static_cast<size_t>(at - b->start);
    const size_t n = std::min(size - done, b->length - from);
    std::memcpy(data + done, b->bytes.data() + from, n);
    done += n;
  }
  return done;
}

voidpf ZCALLBACK ArchiveReader::openStream(voidpf opaque, const void*, int mode) {
  ArchiveReader& r = self(opaque);
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ || !r.isOpen()) return nullptr;
  r.position_ = 0;
  return opaque;
}

uLong ZCALLBACK ArchiveReader::readStream(voidpf opaque, voidpf, void* data, uLong size) {
  ArchiveReader& r = self(opaque);
  const size_t n = r.copy(r.position_, static_cast<unsigned char*>(data), size);
  r.position_ += n;
  return static_cast<uLong>(n);
}

uLong ZCALLBACK ArchiveReader::writeStream(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK ArchiveReader::tellStream(voidpf opaque, voidpf) { return self(opaque).position_; }

long ZCALLBACK ArchiveReader::seekStream(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
  ArchiveReader& r = self(opaque);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = r.position_;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = r.size();
      break;
    default:
      return -1;
  }
  // The offset is signed to the system: one that would land before the start fails.
  const uint64_t target = base + offset;
  if (target > static_cast<uint64_t>(INT64_MAX)) return -1;
  r.position_ = target;
  return 0;
}

int ZCALLBACK ArchiveReader::closeStream(voidpf, voidpf) { return 0; }

int ZCALLBACK ArchiveReader::streamError(voidpf opaque, voidpf) { return self(opaque).failed_ ? 1 : 0; }

}  // namespace vrelok
