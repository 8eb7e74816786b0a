/*
 * Writes unpacked entries to disk, on the caller's thread when no worker threads were started,
 * otherwise on workers. add gives each PendingFile a temporary name and queues it; the caller
 * blocks while names, queued bytes or the file's key are taken. work takes files off the queue and
 * writes each through writeEntryFile, first to its temporary name and then moved to its target,
 * and afterwards frees its key and name. A file's data comes either from its compressed bytes held
 * whole (Inflated) or straight from the archive (Streamed). All shared state is guarded by mutex_.
 */
#include "entry_writers.h"

#include <algorithm>
#include <exception>

namespace vrelok {
namespace {

// The data waiting to be written at most (more only for a single file):
// memory stays flat whatever the archive. (How many files wait is bounded by
// the temporary names.)
const size_t kQueuedBytes = 2 * 1024 * 1024;

// A file's data from its compressed bytes taken whole.
class Inflated : private PieceSource {
 public:
  Inflated(EntryStream& stream, const PendingFile& file) : stream_(stream), file_(file) {}
  int read(void* out, unsigned size) { return stream_.read(out, size, *this); }
  uLong crc() const { return stream_.crc(); }

 private:
  const unsigned char* nextPiece(unsigned size) override {
    // at_ never passes the buffer's size, so the subtraction cannot wrap; with fewer bytes left
    // than asked, null makes EntryStream::read return Z_ERRNO.
    if (file_.compressed.size() - at_ < size) return nullptr;
    const unsigned char* p = file_.compressed.data() + at_;
    at_ += size;
    return p;
  }

  EntryStream& stream_;
  const PendingFile& file_;
  size_t at_ = 0;
};

// A file's data read from the archive piece by piece, as the unpacking's own
// thread would read it: memory stays flat whatever its size.
class Streamed : private PieceSource {
 public:
  // The keys are copied so that each file decrypts from its own starting state.
  Streamed(EntryStream& stream, const PendingFile& file, std::vector<unsigned char>& in)
      : stream_(stream), file_(file), in_(in), at_(file.at), keys_(file.keys) {}
  int read(void* out, unsigned size) { return stream_.read(out, size, *this); }
  uLong crc() const { return stream_.crc(); }

 private:
  const unsigned char* nextPiece(unsigned size) override {
    // readStraight, not readAt: this runs on a worker while the unpacking's thread reads through
    // the reader's blocks. Pieces never exceed kEntryPiece, the size of in_.
    if (!file_.archive->readStraight(at_, in_.data(), size)) return nullptr;
    at_ += size;
    if (file_.encrypted) decrypt(keys_, in_.data(), size);
    return in_.data();
  }

  EntryStream& stream_;
  const PendingFile& file_;
  std::vector<unsigned char>& in_;  // kEntryPiece bytes
  uint64_t at_;
  CipherKeys keys_;
};

}  // namespace

// The data goes into partial; only after times and attributes are set and the file is closed is it
// moved to target. On any failure, partial is removed, so target is either complete or untouched.
ExtractFailure writeEntryFile(const std::string& partial, const std::string& target, const platform::FileTimes& times,
                              const platform::FileAttributes& attributes,
                              const std::function<ExtractFailure(platform::NewFile&)>& fill,
                              std::string& systemReason) {
  ExtractFailure failure = ExtractFailure::None;
  {
    platform::SystemError error;
    auto out = platform::NewFile::createMovable(partial, &error);
    if (!out) {
      systemReason = error.reason;
      return ExtractFailure::WriteFailed;
    }
    failure = fill(*out);
    if (failure == ExtractFailure::None && !(out->setTimesAndAttributes(times, attributes) && out->closeAndMoveTo(target)))
      failure = ExtractFailure::WriteFailed;
    // Taken before the clean-up can overwrite the system's error.
    if (failure == ExtractFailure::WriteFailed) systemReason = out->error().reason;
  }
  // The inner scope has ended, so out is destroyed before partial is removed. Attributes that
  // setTimesAndAttributes may already have set are cleared first.
  if (failure != ExtractFailure::None) {
    platform::setAttributes(partial, platform::FileAttributes{});
    platform::removeItem(partial);
  }
  return failure;
}

// The n-th index not in taken. With taken {0, 2}, n = 0 gives 1, and n = 1 gives 3.
size_t freeName(size_t n, const std::set<size_t>& taken) {
  for (size_t i = 0;; ++i)
    if (taken.count(i) == 0 && n-- == 0) return i;
}

EntryWriters::EntryWriters(size_t threads, size_t filesAtOnce, std::function<std::string(size_t)> temporaryName)
    : temporaryName_(std::move(temporaryName)), nameInUse_(filesAtOnce, false) {
  threads_ = platform::startThreads(threads, [this] { work(); });
}

EntryWriters::~EntryWriters() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  work_.notify_all();
  for (auto& t : threads_) t.join();
}

void EntryWriters::add(PendingFile file) {
  // Without workers the file is written at once, with the first free name, and add returns after
  // it is done.
  if (threads_.empty()) {
    file.partial = file.folder + temporaryName_(vrelok::freeName(0, file.takenNames));
    EntryStream stream;
    std::vector<char> piece(kEntryPiece);
    std::vector<unsigned char> in(kEntryPiece);
    const EntryFailure result = write(file, stream, piece, in);
    std::lock_guard<std::mutex> lock(mutex_);
    note(result);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  auto freeSlot = [&] {
    return static_cast<size_t>(std::find(nameInUse_.begin(), nameInUse_.end(), false) - nameInUse_.begin());
  };
  // An empty queue admits any file, so a single file larger than kQueuedBytes still goes through.
  auto roomFor = [&](size_t bytes) {
    return queue_.empty() || queuedBytes_ + bytes <= kQueuedBytes;
  };
  // Only one file per key may be queued or writing; work relies on this to find the file's name
  // slot by its key.
  auto keyFree = [&] { return std::find(busyKeys_.begin(), busyKeys_.end(), file.key) == busyKeys_.end(); };
  if (freeSlot() == nameInUse_.size() || !roomFor(file.compressed.size()) || !keyFree()) {
    // Then until half the names are free again, not woken for each file.
    const size_t bytes = file.compressed.size();
    // With 8 names all in use, the caller waits until at most 4 are in use, the bytes fit and the
    // key is free.
    caller_.until(lock, [&] {
      const size_t inUse = static_cast<size_t>(std::count(nameInUse_.begin(), nameInUse_.end(), true));
      return 2 * inUse <= nameInUse_.size() && roomFor(bytes) && keyFree();
    });
  }
  const size_t name = freeSlot();
  nameInUse_[name] = true;
  file.partial = file.folder + temporaryName_(vrelok::freeName(name, file.takenNames));
  queuedBytes_ += file.compressed.size();
  busyKeys_.push_back(file.key);
  busyNames_.push_back(name);
  queue_.push_back(std::move(file));
  // Only a worker counted idle is waiting on work_; busy workers take the next file themselves.
  const bool wake = idle_ > 0;
  lock.unlock();
  if (wake) work_.notify_one();
}

void EntryWriters::waitFor(const std::string& key) {
  std::unique_lock<std::mutex> lock(mutex_);
  caller_.until(lock, [&] { return std::find(busyKeys_.begin(), busyKeys_.end(), key) == busyKeys_.end(); });
}

void EntryWriters::waitAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  caller_.until(lock, [&] { return queue_.empty() && writing_ == 0; });
}

// True when folder is a busy key or lies below one, or when a busy key lies directly in folder.
// With separator '\\' and folder "a\\b": keys "a" and "a\\b\\c" count, but "a\\b\\c\\d" and
// "a\\bc" do not.
bool EntryWriters::busyNear(const std::string& folder, char separator) {
  auto startsWith = [separator](const std::string& longer, const std::string& shorter) {
    return longer.compare(0, shorter.size(), shorter) == 0 &&
           (longer.size() == shorter.size() || longer[shorter.size()] == separator);
  };
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& key : busyKeys_) {
    if (startsWith(folder, key)) return true;
    if (startsWith(key, folder) && key.find(separator, folder.size() + 1) == std::string::npos) return true;
  }
  return false;
}

size_t EntryWriters::filesWritten() {
  std::lock_guard<std::mutex> lock(mutex_);
  return written_;
}

std::optional<EntryFailure> EntryWriters::firstFailure() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failure_;
}

void EntryWriters::work() {
  EntryStream stream;  // inflate's state, reused file after file
  std::vector<char> piece(kEntryPiece);
  std::vector<unsigned char> in(kEntryPiece);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    while (queue_.empty() && !ending_) {
      ++idle_;
      work_.wait(lock);
      --idle_;
    }
    // When ending, workers first drain whatever is still queued.
    if (queue_.empty()) return;  // ending, and nothing left to write
    PendingFile file = std::move(queue_.front());
    queue_.pop_front();
    // The queued bytes drop as soon as a file leaves the queue, not when it is written.
    queuedBytes_ -= file.compressed.size();
    ++writing_;
    lock.unlock();
    const EntryFailure result = write(file, stream, piece, in);
    lock.lock();
    --writing_;
    note(result);
    // A key is never busy twice (see add): the key finds the file.
    const size_t at = static_cast<size_t>(std::find(busyKeys_.begin(), busyKeys_.end(), file.key) - busyKeys_.begin());
    nameInUse_[busyNames_[at]] = false;
    busyKeys_.erase(busyKeys_.begin() + static_cast<std::ptrdiff_t>(at));
    busyNames_.erase(busyNames_.begin() + static_cast<std::ptrdiff_t>(at));
    // Lets callers blocked in add, waitFor or waitAll test their conditions again.
    caller_.check();
  }
}

// The failure with the lowest entry index is kept, whichever thread finishes first.
void EntryWriters::note(const EntryFailure& result) {
  if (result.failure == ExtractFailure::None)
    ++written_;
  else if (!failure_ || result.index < failure_->index)
    failure_ = result;
}

EntryFailure EntryWriters::write(PendingFile& file, EntryStream& stream, std::vector<char>& piece,
                                 std::vector<unsigned char>& in) {
  EntryFailure result{file.index, ExtractFailure::None, file.entry, {}};
  try {
    result.failure = writeEntryFile(
        file.partial, file.target, file.times, file.attributes,
        [&](platform::NewFile& out) {
          if (!stream.begin(file.method, file.compressedSize, file.size)) return ExtractFailure::DamagedData;
          // A set archive means the data is read from it piece by piece; otherwise the compressed
          // bytes are already in the file.
          if (file.archive) {
            Streamed data(stream, file, in);
            return writeEntryData(data, piece, out, file.size, file.crc);
          }
          Inflated data(stream, file);
          return writeEntryData(data, piece, out, file.size, file.crc);
        },
        result.systemReason);
  } catch (const std::exception& e) {  // out of memory for a path: the file is not written
    result.failure = ExtractFailure::WriteFailed;
    result.systemReason = e.what();
  }
  return result;
}

}  // namespace vrelok
