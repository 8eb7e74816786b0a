#pragma once
// What the threads that write files beside their caller share: how they are
// started, and the caller's waits for them. Under Windows each wake-up costs
// a system call or two, so the caller is woken only once what it waits for
// holds.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

// Up to `count` threads running `body`; fewer, or none, where the system
// refuses more (the caller then does the work on its own thread).
inline std::vector<std::thread> startThreads(size_t count, const std::function<void()>& body) {
  std::vector<std::thread> threads;
  try {
    for (size_t i = 0; i < count; ++i) threads.emplace_back(body);
  } catch (const std::system_error&) {
  }
  return threads;
}

// The caller's wait for a condition its threads make true.
class CallerWait {
 public:
  // With `lock` held (the threads' mutex): returns once `ready` holds.
  void until(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready) {
    if (ready()) return;
    ready_ = &ready;
    while (!ready()) woken_.wait(lock);
    ready_ = nullptr;
  }
  // By a thread, with the lock held, once it changed what the caller may be
  // waiting for: wakes the caller if that now holds.
  void check() {
    if (ready_ && (*ready_)()) woken_.notify_one();
  }

 private:
  std::condition_variable woken_;
  const std::function<bool()>* ready_ = nullptr;  // what the caller waits for
};

}  // namespace platform
