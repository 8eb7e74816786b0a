/*
 * Console input and output on Windows: a real console gets UTF-16 through the wide console calls,
 * anything else gets single bytes, Windows-1250 on output and raw on input.
 */
#include <windows.h>

#include <conio.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "codepage.h"
#include "console.h"
#include "text_win32.h"

namespace platform {
namespace {

void write(DWORD which, const std::string& utf8) {
  HANDLE h = GetStdHandle(which);
  DWORD mode = 0;
  // GetConsoleMode succeeds only for a console handle, which is how a redirected file or pipe is
  // told apart.
  if (GetConsoleMode(h, &mode)) {
    std::wstring w = widen(utf8);
    DWORD written = 0;
    WriteConsoleW(h, w.data(), static_cast<DWORD>(w.size()), &written, nullptr);
    return;
  }
  const std::string bytes = utf8ToCp1250(utf8);
  DWORD written = 0;
  WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

void writeOut(const std::string& utf8) { write(STD_OUTPUT_HANDLE, utf8); }
void writeErr(const std::string& utf8) { write(STD_ERROR_HANDLE, utf8); }

int readKey() {
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) {
    wint_t c = _getwch();
    // Function and arrow keys come as two reads; the second is not an answer.
    if (c == 0 || c == 0xE0) {
      _getwch();
      // Both reads are consumed here, so the key's second code is not taken as a key by the next
      // call.
      return 0;
    }
    return c == WEOF ? -1 : static_cast<int>(c);
  }
  unsigned char c = 0;
  DWORD read = 0;
  return ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &read, nullptr) && read == 1 ? c : -1;
}

}  // namespace platform
