#include "extract_archive.h"

#include <unzip.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "archive_reader.h"
#include "entry_data.h"
#include "entry_names.h"
#include "entry_writers.h"
#include "fresh_folders.h"
#include "plain_names.h"
#include "fs.h"
#include "platform.h"
#include "unique_handle.h"
#include "zip_cipher.h"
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

// What one unpacking has done so far.
struct Extraction {
  Extraction(EntryWriters& w, const std::vector<std::string>& own, const std::string& target)
      : writers(w), ownItems(own), root(target) {}
  EntryWriters& writers;
  const std::vector<std::string>& ownItems;  // their windowsKey
  const std::string& root;                   // the target folder, its separator included
  std::string lastMade;         // the folder made last
  std::set<std::string> foldersSeen;  // made or found, on plain paths
  FreshFolders fresh{platform::pathSeparator()};
  std::map<std::string, std::set<size_t>> takenNames;  // folder key: temporary names something else has there
  std::map<std::string, bool> throughLink;  // folder: reached through a link or junction below the target
  size_t index = 0;             // the entry's place in the archive
  size_t filesWritten = 0;      // here; the writers count their own
  std::optional<EntryFailure> failure;  // the earliest noted here
};

// The earliest failure is the one the caller hears of. A write failure's
// reason, unless given, is read only once the writers have stopped: the
// system's last error is then this thread's.
void noteFailure(Extraction& x, ExtractFailure failure, const std::string& entry, std::string reason = {}) {
  if (x.failure && x.failure->index <= x.index) return;
  if (failure == ExtractFailure::WriteFailed && reason.empty()) reason = platform::lastSystemError().reason;
  x.failure = EntryFailure{x.index, failure, entry, failure == ExtractFailure::WriteFailed ? reason : std::string()};
}

std::string withNativeSeparators(std::string name) {
  for (char& c : name)
    if (c == '/' || c == '\\') c = platform::pathSeparator();
  return name;
}

// Temporary files: a few names per folder, not the entry's name plus a
// suffix: a name near the file system's 255-character limit would leave no
// room for one. The first free one is used while no writer works; names that
// something else has in a folder are passed over there.
const char kTemporaryName[] = ".vrelok-part";
const size_t kWriters = 4;
const size_t kFilesAtOnce = 2 * kWriters;  // queued or being written

// ".vrelok-part", ".2.vrelok-part", ".3.vrelok-part", ...
std::string temporaryName(size_t i) { return i == 0 ? kTemporaryName : "." + std::to_string(i + 1) + kTemporaryName; }

// The number in a name a temporary file of this or an earlier unpacking may
// have, whatever the case: "" for ".vrelok-part", "5" for ".5.vrelok-part";
// none for another name.
std::optional<std::string> temporaryNumber(const std::string& fileName) {
  const std::string lower = nameKey(fileName);
  const size_t tail = sizeof kTemporaryName - 1;
  if (lower.size() < tail || lower.compare(lower.size() - tail, tail, kTemporaryName) != 0) return std::nullopt;
  if (lower.size() == tail) return std::string();
  if (lower[0] != '.' || lower.size() == tail + 1 || lower.find_first_not_of("0123456789", 1) != lower.size() - tail)
    return std::nullopt;
  return lower.substr(1, lower.size() - tail - 1);
}

// Such an entry is left out, such a file cleaned away.
bool isTemporaryName(const std::string& fileName) { return temporaryNumber(fileName).has_value(); }

// Its place among the temporary names; -1 for a name outside them.
long temporaryIndex(const std::string& fileName) {
  const std::optional<std::string> number = temporaryNumber(fileName);
  if (!number) return -1;
  if (number->empty()) return 0;
  if (number->size() > 6 || (*number)[0] == '0') return -1;
  const long n = std::stol(*number);
  return n >= 2 ? n - 1 : -1;
}

// Something that is not a temporary file of this unpacking has this name in
// the folder: no writer uses it there.
void noteTaken(Extraction& x, const std::string& folder, const std::string& name) {
  const long i = temporaryIndex(name);
  if (i >= 0) x.takenNames[nameKey(folder)].insert(static_cast<size_t>(i));
}

// The temporary names taken in the file's folder.
std::set<size_t> takenIn(const Extraction& x, const std::string& path) {
  auto taken = x.takenNames.find(nameKey(path.substr(0, path.find_last_of(platform::pathSeparator()))));
  return taken == x.takenNames.end() ? std::set<size_t>() : taken->second;
}

// After folders were made on the way to `path` (below `root`): those named
// like temporary files have that name in their own folder.
void noteTakenOnTheWay(Extraction& x, const std::string& root, const std::string& path) {
  for (size_t start = root.size(); start < path.size();) {
    const size_t end = std::min(path.find(platform::pathSeparator(), start), path.size());
    if (isTemporaryName(path.substr(start, end - start)))
      noteTaken(x, path.substr(0, start - 1), path.substr(start, end - start));
    start = end + 1;
  }
}

// Whether the entry's first part is one of the program's own items.
bool ownItem(const std::string& relative, const Extraction& x) {
  const std::string first = windowsKey(relative.substr(0, relative.find(platform::pathSeparator())));
  return std::find(x.ownItems.begin(), x.ownItems.end(), first) != x.ownItems.end();
}

std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of(platform::pathSeparator()) + 1); }
std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of(platform::pathSeparator()) + 1); }

// Whether an entry may be written while others are: each part of its path is
// a plain name, none a temporary file's. Any other entry waits for the
// writers and is written on the unpacking's own thread.
bool plainPath(const std::string& relative) {
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(relative.find(platform::pathSeparator(), start), relative.size());
    const std::string part = relative.substr(start, end - start);
    if (!plainName(part) || nameKey(part).find(kTemporaryName) != std::string::npos) return false;
    if (end == relative.size()) return true;
    start = end + 1;
  }
}

// Whether the folder (no final separator) is reached through a link or
// junction below the target: a folder known under two names could have two
// writers at once, or its clean-up could take a writer's file. One look at
// the disk for each folder.
bool reachedThroughLink(Extraction& x, const std::string& folder) {
  if (folder.size() < x.root.size()) return false;  // the target itself
  auto known = x.throughLink.find(folder);
  if (known != x.throughLink.end()) return known->second;
  const bool linked = reachedThroughLink(x, folder.substr(0, folder.find_last_of(platform::pathSeparator()))) ||
                      platform::isLink(folder);
  x.throughLink.emplace(folder, linked);
  return linked;
}

// Every missing folder on the way to the target, the target folder's own
// included. The entries of a folder follow each other in an archive: the
// folder made last is not made again, nor one found on a plain path before.
// Writers go on in other folders, unless a file they write is in the way or
// the path is not plain.
bool makeParents(const std::string& target, bool plain, Extraction& x) {
  const size_t cut = target.find_last_of(platform::pathSeparator());
  if (cut == std::string::npos || (x.lastMade.size() == cut && target.compare(0, cut, x.lastMade) == 0)) return true;
  const std::string parent = target.substr(0, cut);
  if (!plain || x.writers.busyNear(nameKey(parent), platform::pathSeparator())) x.writers.waitAll();
  if (!plain || x.foldersSeen.insert(parent).second) {
    bool created = false;
    if (platform::createDirectory(parent, &created)) {
      if (created && plain) {
        x.fresh.made(parent);
      } else if (created) {
        x.fresh.added(parent);
        noteTakenOnTheWay(x, x.root, parent);
      } else {
        // An interrupted unpacking may have left its temporary files here;
        // what cannot go keeps its name from the writers. What else the
        // listing shows is all there is: a name not among it needs no look
        // at the disk, as in a folder made here.
        if (auto items = platform::listDirectory(parent)) {
          std::vector<std::string> names;
          for (const platform::DirEntry& item : *items) {
            names.push_back(item.name);
            if (isTemporaryName(item.name) &&
                !(item.isFile &&
                  platform::removeItem(parent + platform::pathSeparator() + item.name, platform::ReadOnly::Delete)))
              noteTaken(x, parent, item.name);
          }
          if (plain) x.fresh.listed(parent, names);
        }
      }
    } else {
      // Its own folder is missing too, or worse. Tried alone after a
      // failure, so that the system's reason is this one's.
      bool made = platform::makeDirectories(parent);
      if (!made) {
        x.writers.waitAll();
        made = platform::makeDirectories(parent);
      }
      x.fresh.added(parent);
      noteTakenOnTheWay(x, x.root, parent);
      if (!made) {
        x.foldersSeen.erase(parent);
        return false;
      }
    }
  }
  x.lastMade = parent;
  return true;
}

// A folder entry. On a plain path not reached through a link it waits for
// the writers only when one writes a file on its way, as a file's folder
// does; made new, it is known as fresh, so that its files need no look at the
// disk before they are written.
void makeFolderEntry(const std::string& relative, const std::string& name, Extraction& x) {
  const char separator = platform::pathSeparator();
  const std::string target = x.root + relative;
  const size_t end = relative.find_last_not_of(separator);
  const std::string path = x.root + relative.substr(0, end == std::string::npos ? 0 : end + 1);
  const bool plain = end != std::string::npos && plainPath(relative.substr(0, end + 1)) &&
                     !reachedThroughLink(x, path.substr(0, path.find_last_of(separator)));
  if (!plain || x.writers.busyNear(nameKey(path), separator)) x.writers.waitAll();
  bool made = false;
  if (plain) {
    bool created = false;
    made = platform::createDirectory(path, &created);
    if (created) {
      x.fresh.made(path);
      x.foldersSeen.insert(path);
      x.throughLink.emplace(path, false);
      x.lastMade = path;
      return;
    }
  }
  if (!made) made = platform::makeDirectories(target);
  if (!made && plain) {
    // Tried alone after a failure, so that the system's reason is this one's.
    x.writers.waitAll();
    made = platform::makeDirectories(target);
  }
  if (!made) noteFailure(x, ExtractFailure::WriteFailed, name);
  x.fresh.added(target);
  noteTakenOnTheWay(x, x.root, target);
}

// Entries up to this compressed size are taken whole and handed to the
// writers; a larger one its writer reads itself, piece by piece.
const uint64_t kTakenWhole = 256 * 1024;

void extractCurrentEntry(const Source& source, const std::string& folder, Extraction& x) {
  unzFile f = source.archive;
  unz_file_info64 info;
  std::vector<char> rawName;
  if (unzGetCurrentFileInfo64(f, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK) {
    rawName.assign(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(f, &info, rawName.data(), static_cast<uLong>(rawName.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK)
      rawName.clear();
  }
  if (rawName.empty()) return noteFailure(x, ExtractFailure::DamagedData, "");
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
  if (attributes.directory || relative.back() == platform::pathSeparator()) return makeFolderEntry(relative, name, x);
  // An entry of such a name would be a temporary file, its own or a writer's.
  const std::string fileName = fileNameOf(target);
  if (isTemporaryName(fileName)) return;
  // Left out, it would leave an installation that looks whole and is not.
  if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
    return noteFailure(x, ExtractFailure::UnknownMethod, name);
  // Written alone, as is anything with a name Windows may read as another's.
  const bool linked = reachedThroughLink(x, target.substr(0, target.find_last_of(platform::pathSeparator())));
  // What it writes may land in a folder made here, under another name.
  if (linked) x.fresh.forgetAll();
  const bool plain = !linked && plainPath(relative);
  if (!makeParents(target, plain, x)) return noteFailure(x, ExtractFailure::WriteFailed, name);
  // From here on the writers may be at work in the target's folder: on other
  // names, unless this entry must wait for all of them.
  bool beside = plain;
  const std::string key = nameKey(target);
  if (beside)
    x.writers.waitFor(key);
  else
    x.writers.waitAll();
  // What cannot be replaced stays as it is, and the entry fails. Nothing is
  // there in a folder made here, unless put there.
  const bool absent = x.fresh.surelyAbsent(target);
  x.fresh.added(target);
  bool readOnlyReplaced = false;
  if (!absent && platform::pathExists(target)) {
    if (!platform::isRegularFile(target)) return noteFailure(x, ExtractFailure::NotAFile, name);
    if (platform::isReadOnly(target)) {
      if (!ownItem(relative, x)) return noteFailure(x, ExtractFailure::ReadOnlyTarget, name);
      // Written here, where a failure can give the file its attribute back.
      readOnlyReplaced = true;
      if (beside) x.writers.waitAll();
      beside = false;
    }
  }

  // Opened once, raw: minizip checks the local header and finds the entry's
  // bytes, which are then read from there.
  if (unzOpenCurrentFile3(f, nullptr, nullptr, 1, nullptr) != UNZ_OK)
    return noteFailure(x, ExtractFailure::DamagedData, name);
  OpenEntry entry(f);
  const uint64_t at = unzGetCurrentFileZStreamPos64(f);
  if (info.flag & 1) {
    const ExtractFailure check = passwordCheck(source.reader, at, info);
    if (check != ExtractFailure::None) return noteFailure(x, check, name);
  }
  // Read by its writer: the bytes are neither read nor decrypted here.
  const bool streamed = beside && info.compressed_size > kTakenWhole;
  if (!streamed && !source.data.begin(at, info)) return noteFailure(x, ExtractFailure::DamagedData, name);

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
  const platform::FileAttributes a{attributes.readOnly, attributes.hidden, attributes.system, attributes.archive};

  if (beside) {
    // Inflated, checked and written by a writer.
    PendingFile file{x.index, name, target, folderOf(target), key, {}, static_cast<int>(info.compression_method),
                     info.compressed_size, info.uncompressed_size, info.crc, times, a, takenIn(x, target), {},
                     nullptr, 0, false, {}};
    if (streamed) {
      // minizip reads the compressed size's worth after the encryption
      // header: so does the writer, from the keys the header leaves.
      file.archive = &source.reader;
      file.at = at;
      file.encrypted = info.flag & 1;
      if (file.encrypted) {
        unsigned char header[kEncryptionHeader];
        if (!source.reader.readAt(at, header, sizeof header)) return noteFailure(x, ExtractFailure::DamagedData, name);
        file.keys = cipherKeys(kArchivePassword);
        decrypt(file.keys, header, sizeof header);
        file.at += kEncryptionHeader;
      }
      return x.writers.add(std::move(file));
    }
    // Taken here, decrypted.
    file.compressed.reserve(static_cast<size_t>(info.compressed_size));
    // Fewer bytes when the rest cannot be read: the writer then fails where
    // reading them would have.
    source.data.readCompressed(file.compressed);
    return x.writers.add(std::move(file));
  }
  // Written beside the target under a name of its own, so an interrupted or
  // failed entry never leaves the target half-written.
  std::string reason;
  // The system moves nothing over a read-only file.
  if (readOnlyReplaced && !platform::setReadOnly(target, false))
    return noteFailure(x, ExtractFailure::WriteFailed, name);
  const ExtractFailure failure = writeEntryFile(
      folderOf(target) + temporaryName(freeName(0, takenIn(x, target))), target, times, a,
      [&](platform::NewFile& out) {
        return writeEntryData(source.data, source.piece, out, info.uncompressed_size, info.crc);
      },
      reason);
  if (failure == ExtractFailure::None) {
    ++x.filesWritten;
    return;
  }
  if (readOnlyReplaced) platform::setReadOnly(target, true);
  noteFailure(x, failure, name, reason);
}

}  // namespace

ExtractOutcome ExtractArchive(const std::string& archivePath, const std::string& targetFolder,
                              const std::vector<std::string>& ownItems) {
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
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += platform::pathSeparator();
  EntryData data(reader, kArchivePassword);
  std::vector<char> piece(kPiece);
  const Source source{archive.get(), reader, data, piece};
  EntryWriters writers(kWriters, kFilesAtOnce, temporaryName);
  std::vector<std::string> own;
  for (const std::string& item : ownItems) own.push_back(windowsKey(item));
  Extraction x(writers, own, folder);
  int rc = global.number_entry > 0 ? unzGoToFirstFile(archive.get()) : UNZ_END_OF_LIST_OF_FILE;
  for (; x.index < global.number_entry && rc == UNZ_OK; ++x.index) {
    extractCurrentEntry(source, folder, x);
    rc = unzGoToNextFile(archive.get());
  }
  writers.waitAll();
  // A directory that names more entries than it holds, or one that cannot be read on.
  if (x.index < global.number_entry || (rc != UNZ_OK && rc != UNZ_END_OF_LIST_OF_FILE))
    noteFailure(x, ExtractFailure::DamagedData, "");
  std::optional<EntryFailure> first = x.failure;
  const std::optional<EntryFailure> writersFirst = writers.firstFailure();
  if (writersFirst && (!first || writersFirst->index < first->index)) first = writersFirst;
  outcome.filesWritten = x.filesWritten + writers.filesWritten();
  if (first) {
    outcome.failure = first->failure;
    outcome.entry = first->entry;
    outcome.systemReason = first->systemReason;
  }
  return outcome;
}

}  // namespace vrelok
