#pragma once
// A folder whose listing the system refuses, for the life of the object: all
// permissions taken away. A user with root's rights still lists it; denied()
// says whether this run is refused, so a test can skip where it is not.
#include <string>

#include "fs.h"

#if defined(_WIN32)
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform.h"
#else
#include <sys/stat.h>
#endif

class ListingDenied {
 public:
  explicit ListingDenied(std::string folder) : folder_(std::move(folder)) {
    changed_ = setMode("000");
    denied_ = changed_ && !platform::listDirectory(folder_);
  }
  ~ListingDenied() {
    if (changed_) setMode("755");
  }
  ListingDenied(const ListingDenied&) = delete;
  ListingDenied& operator=(const ListingDenied&) = delete;
  bool denied() const { return denied_; }

 private:
#if defined(_WIN32)
  // Under Wine the test cannot do this itself: Wine takes a folder's
  // permissions away (through its security descriptor) but cannot give them
  // back, as that needs the folder opened; a Linux chmod started from the
  // test hung Wine's server; and a folder prepared before the run would stay
  // empty, as Wine creates or moves nothing into a folder it cannot list,
  // while the tests need their own files there. So the test's own folder is
  // changed outside Wine, on request, by scripts/run-as-tester-listing-denied:
  // a file "mode folder" in the folder named by VRELOK_LISTING_EXCHANGE,
  // answered by a file beside it. Without that (any other run) nothing
  // changes and the test skips.
  bool setMode(const char* mode) const {
    namespace fs = std::filesystem;
    const std::string exchange = platform::environment("VRELOK_LISTING_EXCHANGE");
    if (exchange.empty()) return false;
    static int next = 0;
    const std::string request = exchange + "/" + std::to_string(next++);
    std::ofstream(fs::u8path(request + ".new"), std::ios::binary) << mode << ' ' << folder_ << '\n';
    std::error_code error;
    fs::rename(fs::u8path(request + ".new"), fs::u8path(request + ".request"), error);
    if (error) return false;
    // Bounded, so that a runner that does not answer makes the test skip (and
    // its registration fail) instead of hanging it.
    for (int i = 0; i < 3000; ++i) {
      if (fs::exists(fs::u8path(request + ".done"), error)) return true;
      if (fs::exists(fs::u8path(request + ".refused"), error)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
#else
  bool setMode(const char* mode) const {
    return chmod(folder_.c_str(), static_cast<mode_t>(std::stoi(mode, nullptr, 8))) == 0;
  }
#endif

  std::string folder_;
  bool changed_ = false, denied_ = false;
};
