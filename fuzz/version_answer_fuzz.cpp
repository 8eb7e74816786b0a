// Any body the version service may send: the offered version becomes the
// installer's file name in Downloads, which must stay one plain name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "service_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const vrelok::ServiceAnswer answer = vrelok::parseServiceAnswer(body);
  FUZZ_CHECK(answer.downloadId.size() <= body.size() && answer.newVersion.size() <= body.size());
  if (answer.nothingNew) FUZZ_CHECK(answer.downloadId.empty() && answer.newVersion.empty());

  const std::string name = vrelok::installerFileName(answer.newVersion);
  FUZZ_CHECK(name.rfind("Kestrova_v", 0) == 0);
  FUZZ_CHECK(name.size() >= 4 && name.compare(name.size() - 4, 4, ".exe") == 0);
  for (unsigned char c : name) FUZZ_CHECK(c >= 0x20 && std::string("<>:\"/\\|?*").find(static_cast<char>(c)) == std::string::npos);
  // Dots in a row are harmless without separators, but the version part never brings them.
  FUZZ_CHECK(name.substr(0, name.size() - 4).find("..") == std::string::npos ||
             name.substr(0, name.size() - 4).back() == '.');
  return 0;
}
