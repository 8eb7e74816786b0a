#pragma once
// Files copied on a few threads: each file is copied under a temporary name
// beside its target and moved over it once whole, in the order the files were
// queued: a failing file stops the copy there, leaves its target as it was,
// and no file queued after it is put in place. Files go to the threads in
// batches: under Windows each wake-up of a thread is a system call or two.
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
#include "worker_threads.h"

namespace vrelok {

class FileCopies {
 public:
  // `readOnly`: whether a read-only target is replaced too.
  FileCopies(size_t threads, platform::ReadOnly readOnly);
  ~FileCopies();  // gives up what is queued and not yet begun, then ends the threads
  FileCopies(const FileCopies&) = delete;
  FileCopies& operator=(const FileCopies&) = delete;

  // Queues the copy of `from` over `to`; waits while as many batches as there
  // are slots are under way. False once a copy has failed: nothing more is
  // queued then.
  bool add(const std::string& from, const std::string& to);
  // Waits until every queued copy is in place or given up: the first that
  // failed, in the order queued.
  std::optional<CopyFailure> finish();

 private:
  struct File {
    std::string from, to, temporary;
    std::optional<platform::NewFile> copy;  // whole and open, under its temporary name
    platform::SystemError error;            // when it could not be copied
  };
  // A batch, by its place in the order queued; its slot is that modulo the
  // number of slots, free again once its files are in place or given up.
  struct Slot {
    std::vector<File> files;
    bool ready = false;  // copied, or given up: its turn to be put in place may come
  };
  void submit(std::unique_lock<std::mutex>& lock);
  void work();
  // Copies a batch under its temporary names; with mutex_ held on entry and on return.
  void copy(size_t batch, std::unique_lock<std::mutex>& lock, std::vector<char>& buffer);
  // Puts in place, in order, the batches that are ready, while no other
  // thread does; with mutex_ held.
  void placeReady(std::unique_lock<std::mutex>& lock);

  platform::ReadOnly readOnly_;
  std::mutex mutex_;
  std::condition_variable work_;  // for the threads: a batch is queued, or the end
  platform::CallerWait caller_;
  std::vector<Slot> slots_;
  std::vector<File> pending_;  // the batch being filled
  std::vector<char> callersBuffer_;  // when there are no threads
  std::deque<size_t> queue_;   // batches not yet begun
  size_t files_ = 0;           // files queued so far
  size_t queued_ = 0;          // batches queued so far
  size_t placed_ = 0;          // batches in place or given up, in order: those below this number
  size_t idle_ = 0;            // threads waiting for work
  bool placing_ = false;       // a thread is putting batches in place
  bool ending_ = false;
  std::optional<CopyFailure> failure_;
  std::vector<std::thread> threads_;
};

}  // namespace vrelok
