#include "file_copies.h"

#include <system_error>

namespace vrelok {
namespace {

// As many copies under way at once, each with a temporary name of its own.
const size_t kAtOnce = 16;
const size_t kBuffer = 64 * 1024;

std::string temporaryFor(const std::string& target, size_t order) {
  return target.substr(0, target.find_last_of(platform::pathSeparator()) + 1) + "." +
         std::to_string(order % kAtOnce + 1) + ".vrelok-copy";
}

}  // namespace

FileCopies::FileCopies(size_t threads, platform::ReadOnly readOnly) : readOnly_(readOnly), slots_(kAtOnce) {
  try {
    for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // Fewer threads, or none: add() then copies on the caller's.
  }
}

FileCopies::~FileCopies() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
    if (!failure_ && queued_ > placed_) failure_ = CopyFailure{};  // what is queued is given up
  }
  work_.notify_all();
  for (auto& t : threads_) t.join();
}

// The caller waits for a condition the threads check as they finish a copy:
// each wake-up costs Windows a system call or two, so it is woken only once
// the condition holds.
void FileCopies::waitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready) {
  if (ready()) return;
  callerReady_ = &ready;
  while (!ready()) done_.wait(lock);
  callerReady_ = nullptr;
}

bool FileCopies::add(const std::string& from, const std::string& to) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (failure_) return false;
  // Then until half the slots are free again, not woken for each copy.
  if (queued_ - placed_ == kAtOnce) waitUntil(lock, [&] { return 2 * (queued_ - placed_) <= kAtOnce || failure_; });
  if (failure_) return false;
  const size_t order = queued_++;
  Slot& slot = slots_[order % kAtOnce];
  slot.from = from;
  slot.to = to;
  slot.temporary = temporaryFor(to, order);
  slot.file.reset();
  slot.ready = false;
  if (threads_.empty()) {
    callersBuffer_.resize(kBuffer);
    copy(order, lock, callersBuffer_);
    placeReady(lock);
    return !failure_;
  }
  queue_.push_back(order);
  const bool wake = idle_ > 0;
  lock.unlock();
  if (wake) work_.notify_one();
  return true;
}

std::optional<CopyFailure> FileCopies::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  waitUntil(lock, [&] { return placed_ == queued_; });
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
    if (queue_.empty()) return;
    const size_t order = queue_.front();
    queue_.pop_front();
    copy(order, lock, buffer);
    placeReady(lock);
    if (callerReady_ && (*callerReady_)()) done_.notify_one();
  }
}

void FileCopies::copy(size_t order, std::unique_lock<std::mutex>& lock, std::vector<char>& buffer) {
  Slot& slot = slots_[order % kAtOnce];
  if (!failure_) {
    const std::string from = slot.from, temporary = slot.temporary;
    platform::SystemError error;
    lock.unlock();
    std::optional<platform::NewFile> file = platform::NewFile::copyOf(from, temporary, buffer, &error);
    lock.lock();
    if (file) slot.file.emplace(std::move(*file));
    slot.error = error;
  }
  slot.ready = true;
}

void FileCopies::placeReady(std::unique_lock<std::mutex>& lock) {
  if (placing_) return;  // that thread finds this copy ready too
  placing_ = true;
  while (placed_ < queued_ && slots_[placed_ % kAtOnce].ready) {
    Slot& slot = slots_[placed_ % kAtOnce];
    const bool giveUp = failure_.has_value();
    // Only this thread touches a ready slot's file until it is placed.
    std::optional<platform::NewFile> file = std::move(slot.file);
    slot.file.reset();
    const std::string temporary = slot.temporary, to = slot.to;
    platform::SystemError error = slot.error;
    lock.unlock();
    bool placed = false;
    if (file && !giveUp) placed = platform::moveNewFile(*file, to, readOnly_, &error);
    if (file && !placed) {
      file.reset();  // closed: then it can go
      platform::removeItem(temporary, platform::ReadOnly::Delete);
    }
    lock.lock();
    if (!giveUp && !placed) failure_ = CopyFailure{to, error};
    slot.ready = false;
    ++placed_;
  }
  placing_ = false;
}

}  // namespace vrelok
