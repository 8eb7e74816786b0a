/*
 * Packs a folder tree into a zip archive using minizip. collect walks the folder recursively into
 * a list of PackEntry items: each folder as a "name/" entry placed before its contents, each file
 * read whole, and times taken from the file system. writeArchive then writes every entry with its
 * DOS time, attributes, an optional "UT" timestamp block, the name flag for non-ASCII names, and
 * optionally a password and deflate compression. packFolder writes nothing if any item cannot be
 * listed or read, and the first error ends the run with its message.
 */
#include "pack.h"

#include <zip.h>
#include <zlib.h>

#include <ctime>

#include "fs.h"
#include "text_file.h"
#include "unique_handle.h"

namespace vrelok {
namespace {

struct ZipFileTraits {
  using Handle = zipFile;
  // Used with platform::Unique so the archive is closed on every early return.
  static zipFile none() { return nullptr; }
  static void close(zipFile z) { zipClose(z, nullptr); }
};
using UniqueZipFile = platform::Unique<ZipFileTraits>;

void put32(std::string& s, uint32_t v) {
  // Appends v as four bytes, least significant first.
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

// The "UT" extra block: flags, then the times the flags name.
std::string extendedTimestamp(const PackEntry& e, bool central) {
  if (!e.modified && !e.accessed && !e.created) return std::string();
  // For example, modification and creation times give flags 1 | 4 = 5.
  unsigned char flags = (e.modified ? 1 : 0) | (e.accessed ? 2 : 0) | (e.created ? 4 : 0);
  std::string body(1, static_cast<char>(flags));
  if (e.modified) put32(body, static_cast<uint32_t>(*e.modified));
  // The central copy carries the modification time only, as the format has it.
  if (!central && e.accessed) put32(body, static_cast<uint32_t>(*e.accessed));
  if (!central && e.created) put32(body, static_cast<uint32_t>(*e.created));
  std::string block = "UT";
  // The body length is written as two bytes, low byte first. With all three times, the local body
  // is 1 + 12 = 13 bytes; the central body is 5.
  block += static_cast<char>(body.size() & 0xff);
  block += static_cast<char>(body.size() >> 8);
  return block + body;
}

// Any name containing a byte of 0x80 or above is marked with zip flag 0x800, which declares the
// name to be UTF-8.
bool asciiOnly(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

// Converts to local time, then packs the DOS fields: year minus 1980 from bit 25, month from bit
// 21, day from bit 16, hour from bit 11, minute from bit 5, and seconds halved in the low bits.
// For example, 13:45:59 stores 29 as its seconds.
uint32_t unixToDosTime(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm = *std::localtime(&t);
  if (tm.tm_year < 80) return (1u << 21) | (1u << 16);  // 1980-01-01, the format's first day
  return (static_cast<uint32_t>(tm.tm_year - 80) << 25) | (static_cast<uint32_t>(tm.tm_mon + 1) << 21) |
         (static_cast<uint32_t>(tm.tm_mday) << 16) | (static_cast<uint32_t>(tm.tm_hour) << 11) |
         (static_cast<uint32_t>(tm.tm_min) << 5) | static_cast<uint32_t>(tm.tm_sec / 2);
}

bool writeArchive(const std::string& archive, const std::vector<PackEntry>& entries, const PackOptions& options,
                  std::string* error) {
  // APPEND_STATUS_CREATE creates the archive anew, replacing any file already at that path.
  UniqueZipFile zip(zipOpen64(archive.c_str(), APPEND_STATUS_CREATE));
  if (!zip) {
    if (error) *error = "cannot create " + archive;
    return false;
  }
  for (const PackEntry& e : entries) {
    zip_fileinfo info{};
    info.dosDate = e.dosTime;
    info.external_fa = e.externalAttributes;
    const std::string local = extendedTimestamp(e, false), central = extendedTimestamp(e, true);
    const bool folder = !e.name.empty() && e.name.back() == '/';
    // Folder entries never get a password or compression; method 0 stores them as they are.
    const char* password = options.password && !folder ? options.password->c_str() : nullptr;
    // The CRC is computed before anything is written, so it can be passed to minizip up front;
    // minizip uses this value when it encrypts an entry.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()));
    const int method = options.deflate && !folder ? Z_DEFLATED : 0;
    if (zipOpenNewFileInZip4_64(zip.get(), e.name.c_str(), &info, local.empty() ? nullptr : local.data(),
                                static_cast<uInt>(local.size()), central.empty() ? nullptr : central.data(),
                                static_cast<uInt>(central.size()), nullptr, method, Z_DEFAULT_COMPRESSION, 0,
                                -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, password, crc, e.versionMadeBy,
                                asciiOnly(e.name) ? 0 : 0x800, 0) != ZIP_OK ||
        (!e.data.empty() &&
         zipWriteInFileInZip(zip.get(), e.data.data(), static_cast<unsigned>(e.data.size())) != ZIP_OK) ||
        zipCloseFileInZip(zip.get()) != ZIP_OK) {
      if (error) *error = "cannot write the entry " + e.name;
      return false;
    }
  }
  // release() hands the handle over to this call, so the holder does not close the archive a
  // second time.
  if (zipClose(zip.release(), nullptr) != ZIP_OK) {
    if (error) *error = "cannot finish " + archive;
    return false;
  }
  return true;
}

namespace {

// prefix is the folder's path inside the archive; entries appear in the order listDirectory
// returns them.
bool collect(const std::string& folder, const std::string& prefix, std::vector<PackEntry>& out, std::string* error) {
  auto entries = platform::listDirectory(folder);
  if (!entries) {
    if (error) *error = "cannot list " + folder;
    return false;
  }
  for (const auto& d : *entries) {
    const std::string path = folder + "/" + d.name;
    PackEntry e;
    auto times = platform::fileTimes(path);
    // When the times cannot be read, the entry keeps its default DOS time and gets no "UT" block.
    if (times) {
      e.dosTime = unixToDosTime(times->write);
      e.modified = times->write;
      e.accessed = times->access;
      e.created = times->creation;
    }
    if (d.isDirectory) {
      e.name = prefix + d.name + "/";
      // 0x10 is the DOS directory attribute.
      e.externalAttributes = 0x10;
      out.push_back(e);
      // The folder's own name becomes the prefix one level down: folder "a/" holding "b.txt" gives
      // the entries "a/" and then "a/b.txt".
      if (!collect(path, e.name, out, error)) return false;
      continue;
    }
    e.name = prefix + d.name;
    std::optional<std::string> data = platform::readFile(path);
    if (!data) {
      if (error) *error = "cannot read " + path;
      return false;
    }
    e.data = std::move(*data);
    out.push_back(std::move(e));
  }
  return true;
}

}  // namespace

bool packFolder(const std::string& archive, const std::string& folder, const PackOptions& options, std::string* error) {
  std::vector<PackEntry> entries;
  // If collecting fails, no archive is created.
  return collect(folder, "", entries, error) && writeArchive(archive, entries, options, error);
}

}  // namespace vrelok
