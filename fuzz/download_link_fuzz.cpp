// Any body the download-link service may send: the address taken from it is
// a part of the body after "URL=", on one line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "service_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const std::string address = vrelok::installerAddress(body);
  const size_t marker = body.find("URL=");
  if (marker == std::string::npos) {
    FUZZ_CHECK(address.empty());
    return 0;
  }
  FUZZ_CHECK(body.compare(marker + 4, address.size(), address) == 0);
  const size_t exe = address.find(".exe");
  // It ends at the first ".exe", or else at the end of the line.
  FUZZ_CHECK(exe == std::string::npos || exe + 4 == address.size());
  if (exe == std::string::npos) FUZZ_CHECK(address.find_first_of("\r\n") == std::string::npos);
  return 0;
}
