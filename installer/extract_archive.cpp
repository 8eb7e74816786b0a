#include "extract_archive.h"

#include <unzip.h>

#include <algorithm>
#include <vector>

#include "archive_reader.h"
#include "entry_data.h"
#include "entry_names.h"
#include "fs.h"
#include "layout.h"
#include "platform.h"
#include "unique_handle.h"
#include "zip_entry.h"

namespace vrelok {
namespace {

// Read in pieces this size: memory stays flat whatever an entry's size.
const size_t kPiece = 16384;

struct UnzFileTraits {
  using Handle = unzFile;
  static unzFile none() { return nullptr; }
  static void close(unzFile f) { unzClose(f); }
};
using UniqueUnzFile = platform::Unique<UnzFileTraits>;

// An entry minizip has opened.
class OpenEntry {
 public:
  explicit OpenEntry(unzFile f) : f_(f) {}
  ~OpenEntry() { unzCloseCurrentFile(f_); }
  OpenEntry(const OpenEntry&) = delete;
  OpenEntry& operator=(const OpenEntry&) = delete;

 private:
  unzFile f_;
};

// What the entries of one archive are read with.
struct Source {
  unzFile archive;
  ArchiveReader& reader;
  EntryData& data;
  std::vector<char>& piece;
};

const size_t kEncryptionHeader = 12;

// The encryption header at the start of the entry's bytes: None when the
// password fits. (minizip would decrypt it and say nothing of its check byte.)
ExtractFailure passwordCheck(ArchiveReader& reader, uint64_t at, const unz_file_info64& info) {
  // An entry cut short within its first piece is damaged, whatever its header says.
  const uint64_t firstPiece = std::min<uint64_t>(info.compressed_size, kPiece);
  if (info.compressed_size < kEncryptionHeader || reader.size() < at || reader.size() - at < firstPiece)
    return ExtractFailure::DamagedData;
  unsigned char header[kEncryptionHeader];
  if (!reader.readAt(at, header, sizeof header)) return ExtractFailure::DamagedData;
  return passwordFits(kArchivePassword, header, static_cast<uint16_t>(info.flag), static_cast<uint32_t>(info.dosDate),
                      static_cast<uint32_t>(info.crc))
             ? ExtractFailure::None
             : ExtractFailure::WrongPassword;
}

// The first failure is the one the caller hears of.
void noteFailure(ExtractOutcome& outcome, ExtractFailure failure, const std::string& entry) {
  if (outcome.failed()) return;
  outcome.failure = failure;
  outcome.entry = entry;
  if (failure == ExtractFailure::WriteFailed) outcome.systemReason = platform::lastSystemError().reason;
}

std::string withNativeSeparators(std::string name) {
  for (char& c : name)
    if (c == '/' || c == '\\') c = pathSeparator();
  return name;
}

// Every missing folder on the way to the target, the target folder's own
// included. The entries of a folder follow each other in an archive: the
// folder made last is not made again.
bool makeParents(const std::string& target, std::string& lastMade) {
  size_t cut = target.find_last_of(pathSeparator());
  if (cut == std::string::npos || (lastMade.size() == cut && target.compare(0, cut, lastMade) == 0)) return true;
  if (!platform::makeDirectories(target.substr(0, cut))) return false;
  lastMade = target.substr(0, cut);
  return true;
}

const char kTemporaryName[] = ".vrelok-part";

std::string temporaryFileIn(const std::string& target) {
  return target.substr(0, target.find_last_of(pathSeparator()) + 1) + kTemporaryName;
}

void extractCurrentEntry(const Source& source, const std::string& folder, std::string& lastMade,
                         ExtractOutcome& outcome) {
  unzFile f = source.archive;
  unz_file_info64 info;
  std::vector<char> rawName;
  if (unzGetCurrentFileInfo64(f, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK) {
    rawName.assign(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(f, &info, rawName.data(), static_cast<uLong>(rawName.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK)
      rawName.clear();
  }
  if (rawName.empty()) return noteFailure(outcome, ExtractFailure::DamagedData, "");
  const std::string name = cleanEntryName(
      entryNameToUtf8(std::string(rawName.data(), info.size_filename), static_cast<uint16_t>(info.flag)));
  // Entries without a dot are not unpacked: folders come with their files.
  if (name.find('.') == std::string::npos) return;
  if (!staysInside(name)) return;
  const EntryAttributes attributes =
      entryAttributes(static_cast<uint16_t>(info.version), static_cast<uint32_t>(info.external_fa));
  if (attributes.symbolicLink) return;

  const std::string relative = withNativeSeparators(name);
  const std::string target = folder + relative;
  if (attributes.directory || relative.back() == pathSeparator()) {
    if (!platform::makeDirectories(target)) noteFailure(outcome, ExtractFailure::WriteFailed, name);
    return;
  }
  // An entry of that name would be its own temporary file.
  if (temporaryFileIn(target) == target) return;
  if (!makeParents(target, lastMade)) return noteFailure(outcome, ExtractFailure::WriteFailed, name);
  // A file that cannot be replaced stays as it is, like a failed creation would leave it.
  if (platform::pathExists(target) && (platform::isReadOnly(target) || !platform::isRegularFile(target))) return;
  if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) return;

  // Opened once, raw: minizip checks the local header and finds the entry's
  // bytes, which are then read from there.
  if (unzOpenCurrentFile3(f, nullptr, nullptr, 1, nullptr) != UNZ_OK)
    return noteFailure(outcome, ExtractFailure::DamagedData, name);
  OpenEntry entry(f);
  const uint64_t at = unzGetCurrentFileZStreamPos64(f);
  if (info.flag & 1) {
    const ExtractFailure check = passwordCheck(source.reader, at, info);
    if (check != ExtractFailure::None) return noteFailure(outcome, check, name);
  }
  if (!source.data.begin(at, info)) return noteFailure(outcome, ExtractFailure::DamagedData, name);

  const int64_t dosTime = platform::dosTimeToUnix(static_cast<uint32_t>(info.dosDate));
  platform::FileTimes times{dosTime, dosTime, dosTime};
  int extraSize = unzGetLocalExtrafield(f, nullptr, 0);
  if (extraSize > 0) {
    std::vector<unsigned char> extra(static_cast<size_t>(extraSize));
    if (unzGetLocalExtrafield(f, extra.data(), static_cast<unsigned>(extra.size())) == extraSize) {
      ExtendedTimes ut = extendedTimestamps(extra.data(), extra.size());
      if (ut.modification) times.write = *ut.modification;
      if (ut.access) times.access = *ut.access;
      if (ut.creation) times.creation = *ut.creation;
    }
  }

  // Written beside the target under a name of its own, so an interrupted or
  // failed entry never leaves the target half-written. One name per folder,
  // not the entry's plus a suffix: a name near the file system's 255-character
  // limit would leave no room for one.
  const std::string partial = temporaryFileIn(target);
  ExtractFailure failure = ExtractFailure::None;
  {
    auto out = platform::NewFile::createMovable(partial);
    if (!out) return noteFailure(outcome, ExtractFailure::WriteFailed, name);
    std::vector<char>& piece = source.piece;
    uint64_t written = 0;
    for (;;) {
      int n = source.data.read(piece.data(), static_cast<unsigned>(piece.size()));
      if (n < 0) failure = ExtractFailure::DamagedData;
      if (n <= 0) break;
      if (!out->write(piece.data(), static_cast<size_t>(n))) {
        failure = ExtractFailure::WriteFailed;
        break;
      }
      written += static_cast<uint64_t>(n);
    }
    // A damaged stream can end early and quietly: the size is checked as well.
    if (failure == ExtractFailure::None && (written != info.uncompressed_size || source.data.crc() != info.crc))
      failure = ExtractFailure::WrongCheckValue;
    const platform::FileAttributes a{attributes.readOnly, attributes.hidden, attributes.system, attributes.archive};
    if (failure == ExtractFailure::None && !(out->setTimesAndAttributes(times, a) && out->closeAndMoveTo(target)))
      failure = ExtractFailure::WriteFailed;
  }
  if (failure == ExtractFailure::None) {
    ++outcome.filesWritten;
    return;
  }
  // The reason is taken before the clean-up can overwrite the system's error.
  noteFailure(outcome, failure, name);
  platform::setAttributes(partial, platform::FileAttributes{});
  platform::removeItem(partial);
}

}  // namespace

ExtractOutcome ExtractArchive(const std::string& archivePath, const std::string& targetFolder) {
  ExtractOutcome outcome;
  ArchiveReader reader(archivePath);
  zlib_filefunc64_def functions = reader.functions();
  UniqueUnzFile archive(unzOpen2_64(archivePath.c_str(), &functions));
  unz_global_info64 global;
  if (!archive || unzGetGlobalInfo64(archive.get(), &global) != UNZ_OK) {
    outcome.failure = ExtractFailure::CannotOpen;
    return outcome;
  }
  std::string folder = targetFolder;
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += pathSeparator();
  EntryData data(reader, kArchivePassword);
  std::vector<char> piece(kPiece);
  const Source source{archive.get(), reader, data, piece};
  std::string lastMade;
  int rc = global.number_entry > 0 ? unzGoToFirstFile(archive.get()) : UNZ_END_OF_LIST_OF_FILE;
  ZPOS64_T i = 0;
  for (; i < global.number_entry && rc == UNZ_OK; ++i) {
    extractCurrentEntry(source, folder, lastMade, outcome);
    rc = unzGoToNextFile(archive.get());
  }
  // A directory that names more entries than it holds, or one that cannot be read on.
  if (i < global.number_entry || (rc != UNZ_OK && rc != UNZ_END_OF_LIST_OF_FILE))
    noteFailure(outcome, ExtractFailure::DamagedData, "");
  return outcome;
}

}  // namespace vrelok
