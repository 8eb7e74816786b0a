/*
 * Copies files on worker threads in batches of 16, each under a temporary name, and moves them
 * into place strictly in the order queued. add fills pending_, and a full batch goes to slot batch
 * % 4, waiting while four batches are still unplaced. A worker, or the caller itself when no
 * threads started, copies a slot and marks it ready; one thread at a time then places ready
 * batches from placed_ onward. The first failure is kept in failure_, and every later file is
 * given up with its temporary removed.
 */
#include "file_copies.h"

namespace vrelok {
namespace {

const size_t kBatch = 16;  // files
const size_t kSlots = 4;   // batches under way at once
const size_t kBuffer = 64 * 1024;

// Each file under way has a temporary name of its own in its folder.
std::string temporaryFor(const std::string& target, size_t order) {
  // Names repeat every 64 files: order 0 and order 64 both get ".1.vrelok-copy". They never clash,
  // because batch 4 is only queued once batch 0 is placed and slot 0 is free.
  return target.substr(0, target.find_last_of(platform::pathSeparator()) + 1) + "." +
         std::to_string(order % (kBatch * kSlots) + 1) + ".vrelok-copy";
}

}  // namespace

FileCopies::FileCopies(size_t threads, platform::ReadOnly readOnly) : readOnly_(readOnly), slots_(kSlots) {
  threads_ = platform::startThreads(threads, [this] { work(); });
}

FileCopies::~FileCopies() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
    // A failure with no file makes copy skip the unbegun batches and placeReady give up the rest.
    if (!failure_ && queued_ > placed_) failure_ = CopyFailure{};  // what is queued is given up
  }
  work_.notify_all();
  for (auto& t : threads_) t.join();
}

bool FileCopies::add(const std::string& from, const std::string& to) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (failure_) return false;
  File file;
  file.from = from;
  file.to = to;
  file.temporary = temporaryFor(to, files_++);
  pending_.push_back(std::move(file));
  if (pending_.size() == kBatch) submit(lock);
  return !failure_;
}

void FileCopies::submit(std::unique_lock<std::mutex>& lock) {
  if (pending_.empty()) return;
  // This keeps the target slot free: with queued_ 4 and placed_ 0 it waits until batch 0 is
  // placed, and batch 4 then reuses slot 0.
  caller_.until(lock, [&] { return queued_ - placed_ < kSlots; });
  const size_t batch = queued_++;
  Slot& slot = slots_[batch % kSlots];
  slot.files = std::move(pending_);
  pending_.clear();
  slot.ready = false;
  if (threads_.empty()) {
    callersBuffer_.resize(kBuffer);
    copy(batch, lock, callersBuffer_);
    placeReady(lock);
    return;
  }
  queue_.push_back(batch);
  // Only an idle thread needs waking; a busy one finds the queue non-empty when it loops.
  const bool wake = idle_ > 0;
  lock.unlock();
  if (wake) work_.notify_one();
  lock.lock();
}

std::optional<CopyFailure> FileCopies::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!failure_) submit(lock);
  pending_.clear();
  caller_.until(lock, [&] { return placed_ == queued_; });
  return failure_;
}

void FileCopies::work() {
  std::vector<char> buffer(kBuffer);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    while (queue_.empty() && !ending_) {
      ++idle_;
      work_.wait(lock);
      --idle_;
    }
    // The queue is drained before ending_ lets a thread return.
    if (queue_.empty()) return;
    const size_t batch = queue_.front();
    queue_.pop_front();
    copy(batch, lock, buffer);
    placeReady(lock);
    caller_.check();
  }
}

void FileCopies::copy(size_t batch, std::unique_lock<std::mutex>& lock, std::vector<char>& buffer) {
  Slot& slot = slots_[batch % kSlots];
  if (!failure_) {
    // The slot is this thread's until it is ready.
    lock.unlock();
    for (File& f : slot.files) {
      std::optional<platform::NewFile> copied = platform::NewFile::copyOf(f.from, f.temporary, buffer, &f.error);
      // The files after it keep no copy, so placeReady reports this file's error and gives up the
      // rest.
      if (!copied) break;  // the files after it are not put in place
      f.copy.emplace(std::move(*copied));
    }
    lock.lock();
  }
  slot.ready = true;
}

void FileCopies::placeReady(std::unique_lock<std::mutex>& lock) {
  // That thread's loop checks the next slot again under the lock, so this batch is not left
  // unplaced.
  if (placing_) return;  // that thread finds this batch ready too
  placing_ = true;
  while (placed_ < queued_ && slots_[placed_ % kSlots].ready) {
    Slot& slot = slots_[placed_ % kSlots];
    bool giveUp = failure_.has_value();
    std::optional<CopyFailure> failed;
    lock.unlock();
    for (File& f : slot.files) {
      bool placed = false;
      if (!giveUp && f.copy) placed = platform::moveNewFile(*f.copy, f.to, readOnly_, &f.error);
      if (f.copy && !placed) {
        // The handle must be closed before the temporary file can be removed.
        f.copy.reset();  // closed: then it can go
        platform::removeItem(f.temporary, platform::ReadOnly::Delete);
      }
      if (!giveUp && !placed) {
        failed = CopyFailure{f.to, f.error};
        giveUp = true;
      }
    }
    slot.files.clear();
    lock.lock();
    // Batches are placed in order, so the first failure recorded is the earliest one queued.
    if (failed && !failure_) failure_ = failed;
    slot.ready = false;
    ++placed_;
  }
  placing_ = false;
}

}  // namespace vrelok
