#pragma once
// A file a copy could not write, shared by the folder copy and the copies it queues.
#include <string>

#include "fs.h"

namespace vrelok {

struct CopyFailure {
  std::string path;             // the file that could not be written
  platform::SystemError error;  // and the system's reason
};

}  // namespace vrelok
