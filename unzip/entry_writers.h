#pragma once
// Entries are inflated, checked and written on a few threads at once: under
// Windows a file's creation, move and close wait on the system far longer
// than they use the processor. A small entry comes with its compressed bytes
// taken and decrypted already; a larger one its writer reads from the archive
// and decrypts itself, piece by piece. What the unpacking promises is kept
// per file (the temporary file, the checks, the move once it is whole); the
// caller keeps the order wherever it matters (see extract_archive.cpp).
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "entry_data.h"
#include "extract_outcome.h"
#include "fs.h"
#include "worker_threads.h"

namespace vrelok {

// One failure, with the entry's place in the archive: the earliest is the
// one the caller hears of.
struct EntryFailure {
  size_t index = 0;
  ExtractFailure failure = ExtractFailure::None;
  std::string entry;
  std::string systemReason;
};

// Writes a file under `partial` beside `target` and moves it over the target
// once it is whole. `fill` writes the data and says how that ended (None,
// WriteFailed, or what was wrong with the data after what it wrote). On any
// failure the target stays as it was and the partial file is gone; a
// WriteFailed's reason is set from the file.
ExtractFailure writeEntryFile(const std::string& partial, const std::string& target, const platform::FileTimes& times,
                              const platform::FileAttributes& attributes,
                              const std::function<ExtractFailure(platform::NewFile&)>& fill,
                              std::string& systemReason);

// Reads an entry's data (read and crc as EntryData's) into `out` piece by
// piece, through `piece`: None, WriteFailed, or what was wrong with the data.
// A damaged stream can end early and quietly: the size is checked as well.
template <class Data>
ExtractFailure writeEntryData(Data& data, std::vector<char>& piece, platform::NewFile& out, uint64_t size, uLong crc) {
  uint64_t written = 0;
  for (;;) {
    const int n = data.read(piece.data(), static_cast<unsigned>(piece.size()));
    if (n < 0) return ExtractFailure::DamagedData;
    if (n == 0) break;
    if (!out.write(piece.data(), static_cast<size_t>(n))) return ExtractFailure::WriteFailed;
    written += static_cast<uint64_t>(n);
  }
  return written != size || data.crc() != crc ? ExtractFailure::WrongCheckValue : ExtractFailure::None;
}

// An entry ready to be written: its compressed bytes read, and decrypted,
// or where to read them.
struct PendingFile {
  size_t index = 0;
  std::string entry;   // the cleaned name, for a failure
  std::string target;  // the file's path
  std::string folder;  // the part of it before the name, separator included
  std::string key;     // files with equal keys are never written at the same time
  std::vector<unsigned char> compressed;  // fewer than compressedSize: the rest could not be read
  int method = 0;
  uint64_t compressedSize = 0, size = 0;
  uLong crc = 0;
  platform::FileTimes times;
  platform::FileAttributes attributes;
  std::set<size_t> takenNames;  // temporary names something else has in the folder
  std::string partial;          // set by EntryWriters::add
  // Set: `compressed` stays empty and the writer reads the compressedSize
  // bytes at `at` itself (past the encryption header of an encrypted entry,
  // decrypted from `keys` on).
  ArchiveReader* archive = nullptr;
  uint64_t at = 0;
  bool encrypted = false;
  CipherKeys keys;
};

// The n-th (from 0) of the temporary names not taken.
size_t freeName(size_t n, const std::set<size_t>& taken);

class EntryWriters {
 public:
  // `threads` threads; `filesAtOnce` files queued or written at once, each
  // under a temporary name of its own in its folder: the names the n-th
  // free one of `temporaryName(i)` (see freeName), so that a file queued while
  // no other is gets the first name its folder has free.
  EntryWriters(size_t threads, size_t filesAtOnce, std::function<std::string(size_t)> temporaryName);
  ~EntryWriters();  // writes what is queued, then ends the threads
  EntryWriters(const EntryWriters&) = delete;
  EntryWriters& operator=(const EntryWriters&) = delete;

  // Queues a file; waits while its key is busy, for a free temporary name,
  // and while the queued data (the bytes taken whole) is at its limit.
  // Without threads (none could be started) the file is written at once.
  void add(PendingFile file);
  // Returns once no file with this key is queued or being written: what the
  // caller then looks at on the disk is as the file before left it.
  void waitFor(const std::string& key);
  // Whether a file queued or being written is in `folder` itself or on the
  // way to it: its key is the folder's, or the folder continues its key, or
  // its key is the folder's followed by the separator and a name.
  bool busyNear(const std::string& folder, char separator);
  // Returns once every queued file is written.
  void waitAll();

  size_t filesWritten();
  std::optional<EntryFailure> firstFailure();

 private:
  void work();
  // Writes the file: its failure, or None.
  static EntryFailure write(PendingFile& file, EntryStream& stream, std::vector<char>& piece,
                            std::vector<unsigned char>& in);
  void note(const EntryFailure& result);  // with mutex_ held

  std::function<std::string(size_t)> temporaryName_;
  std::vector<bool> nameInUse_;
  std::mutex mutex_;
  std::condition_variable work_;  // for the threads: a file is queued, or the end
  platform::CallerWait caller_;
  size_t idle_ = 0;                                     // threads waiting for work
  std::deque<PendingFile> queue_;
  std::vector<std::string> busyKeys_;  // queued or being written
  std::vector<size_t> busyNames_;     // their temporary names' indexes, in the same order
  size_t queuedBytes_ = 0;
  size_t writing_ = 0;
  bool ending_ = false;
  size_t written_ = 0;
  std::optional<EntryFailure> failure_;
  std::vector<std::thread> threads_;
};

}  // namespace vrelok
