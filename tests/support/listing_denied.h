#pragma once
// A folder whose listing the system refuses, for the life of the object: all
// permissions taken away (natively only, so far). A user with root's rights
// still lists it; denied() says whether this run is refused, so a test can
// skip where it is not.
#include <string>

#include "fs.h"

#if !defined(_WIN32)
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
  bool setMode(const char* mode) const {
#if defined(_WIN32)
    // Not yet under Wine: running a Linux chmod from the test did not return.
    (void)mode;
    return false;
#else
    return chmod(folder_.c_str(), static_cast<mode_t>(std::stoi(mode, nullptr, 8))) == 0;
#endif
  }

  std::string folder_;
  bool changed_ = false, denied_ = false;
};
