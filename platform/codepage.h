#pragma once
// Windows-1250, the Czech code page, for bytes that leave or enter the program
// in it; everything inside is UTF-8. Portable: no system tables are used.
#include <string>

namespace platform {

// Bytes 0x80-0xFF without a character in Windows-1250 become U+FFFD.
std::string cp1250ToUtf8(const std::string& bytes);
// Characters without a Windows-1250 byte become '?'; invalid UTF-8 too.
std::string utf8ToCp1250(const std::string& utf8);
bool isValidUtf8(const std::string& bytes);

}  // namespace platform
