#include "file_copies.h"

#include <system_error>

namespace vrelok {
namespace {

// As many copies under way at once, each with a temporary name of its own.
const size_t kAtOnce = 8;

std::string temporaryFor(const std::string& target, size_t order) {
  return target.substr(0, target.find_last_of(platform::pathSeparator()) + 1) + "." +
         std::to_string(order % kAtOnce + 1) + ".vrelok-copy";
}

}  // namespace

FileCopies::FileCopies(size_t threads, platform::ReadOnly readOnly) : readOnly_(readOnly) {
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

bool FileCopies::add(const std::string& from, const std::string& to) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (failure_) return false;
  Copy c{queued_++, from, to};
  if (threads_.empty()) {
    copy(c, lock);
    return !failure_;
  }
  turn_.wait(lock, [&] { return c.order - placed_ < kAtOnce || failure_; });
  queue_.push_back(std::move(c));
  lock.unlock();
  work_.notify_one();
  lock.lock();
  return !failure_;
}

std::optional<CopyFailure> FileCopies::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  turn_.wait(lock, [&] { return placed_ == queued_; });
  return failure_;
}

void FileCopies::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return !queue_.empty() || ending_; });
    if (queue_.empty()) return;
    const Copy c = std::move(queue_.front());
    queue_.pop_front();
    copy(c, lock);
  }
}

void FileCopies::copy(const Copy& c, std::unique_lock<std::mutex>& lock) {
  const std::string temporary = temporaryFor(c.to, c.order);
  bool copied = false;
  platform::SystemError error;
  if (!failure_) {
    lock.unlock();
    // A temporary file an interrupted copy left read-only is no one's.
    copied = platform::copyFile(c.from, temporary, platform::ReadOnly::Delete, &error);
    lock.lock();
  }
  // Put in place in the order queued: after a failure, nothing more is.
  turn_.wait(lock, [&] { return placed_ == c.order; });
  if (!failure_) {
    lock.unlock();
    bool placed = copied && platform::replaceFile(temporary, c.to, readOnly_, &error);
    if (!placed) platform::removeItem(temporary, platform::ReadOnly::Delete);
    lock.lock();
    if (!placed) failure_ = CopyFailure{c.to, error};
  } else if (copied) {
    lock.unlock();
    platform::removeItem(temporary, platform::ReadOnly::Delete);
    lock.lock();
  }
  ++placed_;
  turn_.notify_all();
}

}  // namespace vrelok
