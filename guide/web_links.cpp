/*
 * Builds the addresses the add-in opens: the guide page, with the language and the percent-encoded
 * host text as query values, and the shop's root. A page message passes through linkInPageMessage,
 * which strips its wrapping characters and keeps only an absolute http or https address with no
 * blanks or quoting characters, before openInBrowser hands it to the platform's shell open.
 */
#include "web_links.h"

#include <cctype>
#include <cstring>

#include <Core/CoreTypeDefs.h>
#include "platform.h"
#include "service_hosts.h"

namespace tondrel {
namespace {

const int kShowNormal = 1;  // SW_SHOWNORMAL

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

bool startsWithIgnoringCase(const std::string& text, const char* head) {
  const size_t n = std::strlen(head);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != head[i]) return false;
  return true;
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Whole characters: the data is UTF-8, and a cut through one would leave a
// broken byte at either end.
std::string withoutFirstAndLastCharacter(const std::string& text) {
  if (text.empty()) return std::string();
  size_t begin = 1;
  while (begin < text.size() && isContinuationByte(text[begin])) ++begin;
  size_t end = text.size() - 1;
  while (end > 0 && isContinuationByte(text[end])) --end;
  return begin < end ? text.substr(begin, end - begin) : std::string();
}

// Characters that never stand in an address; a quote or a blank would also let
// the rest reach the browser's command line as arguments of their own.
bool hasForbiddenCharacter(const std::string& address) {
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7F || std::strchr("\"<>\\^`{|}", c)) return true;
  return false;
}

bool isWebAddress(const std::string& address) {
  size_t hostStart = 0;
  if (startsWithIgnoringCase(address, "https://"))
    hostStart = 8;
  else if (startsWithIgnoringCase(address, "http://"))
    hostStart = 7;
  else
    return false;
  if (hostStart == address.size() || std::strchr("/?#", address[hostStart])) return false;  // no host
  return !hasForbiddenCharacter(address);
}

}  // namespace

std::string percentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (isUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high nibble, then the low one: a space, byte 0x20, becomes "%20", and the two UTF-8
      // bytes of "é" become "%C3%A9".
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string guidePageAddress(int userLanguage, const std::string& hostText) {
  const char* language = userLanguage == adsk::core::CzechLanguage ? "CSY" : "ENG";
  return "https://" + vrelok::serviceHost(vrelok::Service::Learning) + "/fusion360/learning.asp?lang=" + language +
         "&lic=" + percentEncode(hostText);
}

std::string shopPageAddress() { return "https://" + vrelok::serviceHost(vrelok::Service::Shop); }

std::string linkInPageMessage(const std::string& data) {
  const std::string link = withoutFirstAndLastCharacter(data);
  return isWebAddress(link) ? link : std::string();
}

void openInBrowser(const std::string& address) { platform::shellOpen(address, kShowNormal); }

}  // namespace tondrel
