// Any message the remote guide page sends, and any text the host hands over
// for the page's address: only a plain web address reaches the browser, and
// the host text cannot change the address it is put into.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "check.h"
#include "web_links.h"

namespace {

bool startsWithIgnoringCase(const std::string& text, const char* head) {
  const size_t n = std::strlen(head);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if ((text[i] | 0x20) != head[i]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string message(reinterpret_cast<const char*>(data), size);
  const std::string link = tondrel::linkInPageMessage(message);
  if (!link.empty()) {
    FUZZ_CHECK(startsWithIgnoringCase(link, "https://") || startsWithIgnoringCase(link, "http://"));
    for (unsigned char c : link) FUZZ_CHECK(c > 0x20 && c != 0x7F && c != '"');
    FUZZ_CHECK(message.find(link) != std::string::npos);
  }

  const std::string address = tondrel::guidePageAddress(2, message);
  const size_t query = address.find('?');
  FUZZ_CHECK(query != std::string::npos && address.find('#') == std::string::npos);
  for (size_t i = query; i < address.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(address[i]);
    FUZZ_CHECK(c > 0x20 && c < 0x7F && c != '"');
  }
  FUZZ_CHECK(address.size() - query <= 3 * message.size() + 64);
  return 0;
}
