/*
 * Console input and output on POSIX: output goes to descriptors 1 and 2 as raw UTF-8 bytes, and
 * readKey puts a terminal in non-canonical, non-echo mode for one byte, then restores the saved
 * settings.
 */
#include <termios.h>
#include <unistd.h>

#include "console.h"

namespace platform {
namespace {

void writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // An error or a zero-byte write drops the rest of the text.
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

void writeOut(const std::string& utf8) { writeAll(1, utf8); }
void writeErr(const std::string& utf8) { writeAll(2, utf8); }

int readKey() {
  termios saved{};
  const bool terminal = isatty(0) && tcgetattr(0, &saved) == 0;
  if (terminal) {
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &raw);
  }
  unsigned char c = 0;
  ssize_t n = ::read(0, &c, 1);
  if (terminal) tcsetattr(0, TCSANOW, &saved);
  return n == 1 ? c : -1;
}

}  // namespace platform
