#pragma once
// The start counter: a small text file beside the module, named after it
// (Tondrel.dll: Tondrel_Info.txt). Line 1 is the date of the first start
// (written, never read), line 2 the number of starts so far, later lines are
// kept as they are.
#include <cstdint>
#include <string>

namespace tondrel {

// Counts this start and returns the number of earlier ones: 0 when there was
// no file (it is created), -1 when the file exists but cannot be read (it is
// left alone). A count that cannot be read starts again at 0; the top of the
// 32-bit range is not passed.
int32_t updateStartCounter();

struct CountedStart {
  int32_t earlier = 0;  // the starts before this one
  std::string content;  // the file's new content
};
// One more start, counted in a counter file's content.
CountedStart countStart(const std::string& content);

}  // namespace tondrel
