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
  struct Copy {
    size_t order = 0;
    std::string from, to;
  };
  void work();
  // Copies and, in its turn, puts the file in place; with mutex_ held on
  // entry and on return.
  void copy(const Copy& c, std::unique_lock<std::mutex>& lock);

  platform::ReadOnly readOnly_;
  std::mutex mutex_;
  std::condition_variable work_;  // for the threads: a copy is queued, or the end
  std::condition_variable turn_;  // a copy is in place or given up
  std::deque<Copy> queue_;
  size_t queued_ = 0;  // copies queued so far
  size_t placed_ = 0;  // copies in place or given up, in order: those below this number
  bool ending_ = false;
  std::optional<CopyFailure> failure_;
  std::vector<std::thread> threads_;
};

}  // namespace vrelok
