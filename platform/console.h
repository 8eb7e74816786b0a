#pragma once
// The console programs' input and output. Texts are UTF-8 inside. On Windows a
// console gets them as Unicode, so the Czech letters appear whatever the code
// page; output redirected to a file or pipe is written in Windows-1250, byte
// for byte, without line-end translation. Elsewhere the bytes are UTF-8.
#include <string>

namespace platform {

void writeOut(const std::string& utf8);
void writeErr(const std::string& utf8);

// One key, without echo and without waiting for Enter when standard input is a
// console or terminal; otherwise the next byte of standard input. -1 at its end.
int readKey();

}  // namespace platform
