#pragma once
// Files copied a few at a time: under Windows a file's creation, copy and
// close wait on the system far longer than they use the processor. Each file
// is copied under a temporary name beside its target and moved over it once
// whole, in the order the files were queued: a failing file stops the copy
// there, leaves its target as it was, and no file queued after it is put in
// place.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "copy_failure.h"
#include "fs.h"

namespace vrelok {

class FileCopies {
 public:
  // `readOnly`: whether a read-only target is replaced too.
  FileCopies(size_t threads, platform::ReadOnly readOnly);
  ~FileCopies();  // gives up what is queued and not yet begun, then ends the threads
  FileCopies(const FileCopies&) = delete;
  FileCopies& operator=(const FileCopies&) = delete;

  // Queues the copy of `from` over `to`; waits while as many copies as there
  // are temporary names are under way. False once a copy has failed: nothing
  // more is queued then.
  bool add(const std::string& from, const std::string& to);
  // Waits until every queued copy is in place or given up: the first that
  // failed, in the order queued.
  std::optional<CopyFailure> finish();

 private:
  // A copy, by its place in the order queued; its slot is that modulo the
  // number of slots, free again once it is in place or given up.
  struct Slot {
    std::string from, to, temporary;
    std::optional<platform::NewFile> file;  // the copy under its temporary name, whole and open
    bool ready = false;  // copied or failed: its turn to be put in place may come
    platform::SystemError error;
  };
  void work();
  // Copies slot `order` under its temporary name; with mutex_ held on entry
  // and on return.
  void copy(size_t order, std::unique_lock<std::mutex>& lock, std::vector<char>& buffer);
  // Puts in place, in order, the copies that are ready, while no other
  // thread does; with mutex_ held.
  void placeReady(std::unique_lock<std::mutex>& lock);
  void waitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready);

  platform::ReadOnly readOnly_;
  std::mutex mutex_;
  std::condition_variable work_;  // for the threads: a copy is queued, or the end
  std::condition_variable done_;  // for the caller: what it waits for holds
  const std::function<bool()>* callerReady_ = nullptr;
  std::vector<Slot> slots_;
  std::vector<char> callersBuffer_;  // when there are no threads
  std::deque<size_t> queue_;  // orders not yet begun
  size_t queued_ = 0;         // copies queued so far
  size_t placed_ = 0;         // in place or given up, in order: those below this number
  size_t idle_ = 0;           // threads waiting for work
  bool placing_ = false;      // a thread is putting copies in place
  bool ending_ = false;
  std::optional<CopyFailure> failure_;
  std::vector<std::thread> threads_;
};

}  // namespace vrelok
