#include "entry_data.h"

#include <algorithm>
#include <cstring>

namespace vrelok {
namespace {

const unsigned kPiece = kEntryPiece;

const uint64_t kEncryptionHeader = 12;

// The most of the archive decrypted ahead at a time: memory stays flat.
const uint64_t kAhead = 256 * 1024;

uint32_t get16(const unsigned char* p) { return p[0] | (static_cast<uint32_t>(p[1]) << 8); }
uint32_t get32(const unsigned char* p) { return get16(p) | (get16(p + 2) << 16); }

}  // namespace

EntryData::EntryData(ArchiveReader& reader, const std::string& password)
    : reader_(reader), passwordKeys_(cipherKeys(password)) {}

EntryStream::~EntryStream() {
  if (inflating_) inflateEnd(&stream_);
}

bool EntryStream::begin(int method, uint64_t compressedSize, uint64_t uncompressedSize) {
  method_ = method;
  restCompressed_ = compressedSize;
  restUncompressed_ = uncompressedSize;
  crc_ = crc32(0L, Z_NULL, 0);
  stream_.avail_in = 0;
  if (method_ == Z_DEFLATED) {
    // One inflate state for many entries, as good as new for each.
    if (!inflating_) {
      if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) return false;
      inflating_ = true;
    } else if (inflateReset(&stream_) != Z_OK) {
      return false;
    }
  }
  return true;
}

bool EntryData::begin(uint64_t at, const unz_file_info64& info) {
  encrypted_ = info.flag & 1;
  compressed_ = info.compressed_size;
  plain_ = nullptr;
  if (!stream_.begin(static_cast<int>(info.compression_method), info.compressed_size, info.uncompressed_size))
    return false;
  if (!encrypted_) {
    position_ = at;
    return true;
  }
  // minizip reads the compressed size's worth after the encryption header,
  // which is 12 bytes more than the entry holds: so does this.
  position_ = at + kEncryptionHeader;
  if (const Ahead* ahead = aheadFor(at, info.compressed_size)) {
    plain_ = group_.data() + ahead->offset + kEncryptionHeader;
    return true;
  }
  keys_ = passwordKeys_;
  unsigned char header[kEncryptionHeader];
  if (!reader_.readAt(at, header, sizeof header)) return false;
  decrypt(keys_, header, sizeof header);
  return true;
}

const EntryData::Ahead* EntryData::aheadFor(uint64_t at, uint64_t size) {
  // Entries come in the order they lie, so the next one is looked for first.
  for (size_t i = 0; i < ahead_.size(); ++i) {
    const size_t k = (next_ + i) % ahead_.size();
    if (ahead_[k].at == at && ahead_[k].size == size) {
      if (k > 0) aheadServed_ = true;
      next_ = k + 1;
      return &ahead_[k];
    }
  }
  // A directory that lists the entries in another order than they lie makes
  // the decryption ahead work for nothing: after each group that served no
  // entry beyond its first, twice as many entries are decrypted as they are
  // read before the next try.
  if (ahead_.size() > 1) {
    if (aheadServed_) {
      wasted_ = 0;
    } else {
      wasted_ = std::min(wasted_ + 1, 6u);
      streamFor_ = (1u << wasted_) - 1;
    }
  }
  ahead_.clear();
  if (streamFor_ > 0) {
    --streamFor_;
    return nullptr;
  }
  decryptAhead(at, size);
  if (ahead_.empty()) return nullptr;
  aheadServed_ = false;
  next_ = 1;
  return &ahead_[0];
}

// Decrypts the entry at `at` and the encrypted entries that follow it in the
// archive, as far as they fit. Where they are is taken from their local
// headers, one after the other: only a guess, which an entry's own opening
// confirms (same place, same size) before its bytes are used.
void EntryData::decryptAhead(uint64_t at, uint64_t size) {
  ahead_.clear();
  const uint64_t archiveSize = reader_.size();
  // The size first: a 64-bit one may be anything.
  if (size > kAhead - kEncryptionHeader || at > archiveSize || archiveSize - at < kEncryptionHeader + size) return;
  ahead_.push_back(Ahead{at, size, 0});
  uint64_t end = at + kEncryptionHeader + size;
  for (uint64_t next = at + size; next - at < kAhead;) {
    unsigned char h[30];
    if (!reader_.readAt(next, h, sizeof h) || get32(h) != 0x04034b50) break;
    const uint32_t flags = get16(h + 6), method = get16(h + 8), compressed = get32(h + 18);
    // A data descriptor or a 64-bit size: the size is not here.
    if ((flags & 8) || compressed == 0xffffffffu) break;
    const uint64_t data = next + 30 + get16(h + 26) + get16(h + 28);
    if ((flags & 1) && (method == 0 || method == Z_DEFLATED) && compressed >= kEncryptionHeader) {
      const uint64_t last = data + kEncryptionHeader + compressed;
      if (last > archiveSize || last - at > kAhead) break;
      ahead_.push_back(Ahead{data, compressed, static_cast<size_t>(data - at)});
      end = last;
    }
    next = data + compressed;
  }
  // The entries' ranges never overlap: each starts after the next local
  // header, past the 12 bytes the one before reads beyond its end.
  group_.resize(static_cast<size_t>(end - at));
  if (!reader_.readAt(at, group_.data(), group_.size())) {
    ahead_.clear();
    return;
  }
  std::vector<CipherStream> streams;
  streams.reserve(ahead_.size());
  for (const Ahead& a : ahead_)
    streams.push_back(
        CipherStream{passwordKeys_, group_.data() + a.offset, static_cast<size_t>(kEncryptionHeader + a.size)});
  decryptSideBySide(streams);
}

const unsigned char* EntryData::nextPiece(unsigned size) {
  if (plain_) {
    const unsigned char* p = plain_;
    plain_ += size;
    return p;
  }
  piece_.resize(kPiece);
  if (!reader_.readAt(position_, piece_.data(), size)) return nullptr;
  position_ += size;
  if (encrypted_) decrypt(keys_, piece_.data(), size);
  return piece_.data();
}

bool EntryData::readCompressed(std::vector<unsigned char>& out) {
  for (uint64_t rest = compressed_; rest > 0;) {
    const unsigned n = static_cast<unsigned>(std::min<uint64_t>(kPiece, rest));
    const unsigned char* piece = nextPiece(n);
    if (!piece) return false;
    out.insert(out.end(), piece, piece + n);
    rest -= n;
  }
  return true;
}

// minizip's reading, step for step: the same pieces in, the same limits out,
// the same answers to what inflate says.
int EntryStream::read(void* out, unsigned size, PieceSource& source) {
  if (size == 0) return 0;
  z_stream& z = stream_;
  z.next_out = static_cast<Bytef*>(out);
  z.avail_out = size;
  if (size > restUncompressed_) z.avail_out = static_cast<uInt>(restUncompressed_);
  unsigned done = 0;
  int err = Z_OK;
  while (z.avail_out > 0) {
    if (z.avail_in == 0 && restCompressed_ > 0) {
      const unsigned n = static_cast<unsigned>(std::min<uint64_t>(kPiece, restCompressed_));
      const unsigned char* piece = source.nextPiece(n);
      if (!piece) return Z_ERRNO;
      restCompressed_ -= n;
      z.next_in = const_cast<Bytef*>(piece);
      z.avail_in = n;
    }
    if (method_ != Z_DEFLATED) {
      if (z.avail_in == 0 && restCompressed_ == 0) return static_cast<int>(done);
      const unsigned n = std::min(z.avail_out, z.avail_in);
      std::memcpy(z.next_out, z.next_in, n);
      crc_ = crc32(crc_, z.next_out, n);
      restUncompressed_ -= n;
      z.avail_in -= n;
      z.avail_out -= n;
      z.next_out += n;
      z.next_in += n;
      done += n;
      continue;
    }
    Bytef* from = z.next_out;
    const unsigned room = z.avail_out;
    err = inflate(&z, Z_SYNC_FLUSH);
    if (err >= 0 && z.msg != nullptr) err = Z_DATA_ERROR;
    const unsigned n = room - z.avail_out;
    crc_ = crc32(crc_, from, n);
    restUncompressed_ -= n;
    done += n;
    if (err == Z_STREAM_END) return static_cast<int>(done);
    if (err != Z_OK) break;
  }
  return err == Z_OK ? static_cast<int>(done) : err;
}

}  // namespace vrelok
