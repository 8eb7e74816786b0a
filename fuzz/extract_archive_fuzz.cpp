// Any archive bytes: extraction writes only below its target folder, leaves no
// temporary file behind and never makes a link. The target lies three levels
// down in a sandbox, so a name that climbs out lands where it is seen.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "check.h"
#include "extract_archive.h"
#include "fs.h"
#include "platform.h"
#include "tree_check.h"

namespace {

std::string sandbox;

std::string path(const char* relative) { return sandbox + "/" + relative; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/extract-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  sandbox = pattern;
  std::atexit([] { platform::removeTree(sandbox, nullptr); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string archive = path("archive.zip");
  {
    auto file = platform::NewFile::create(archive);
    FUZZ_CHECK(file && file->write(data, size) && file->close());
  }
  FUZZ_CHECK(platform::makeDirectories(path("a/b/target")));
  vrelok::ExtractArchive(archive, path("a/b/target"));

  FUZZ_CHECK(onlyTheseEntries(sandbox, {"archive.zip", "a"}));
  FUZZ_CHECK(onlyTheseEntries(path("a"), {"b"}));
  FUZZ_CHECK(onlyTheseEntries(path("a/b"), {"target"}));
  FUZZ_CHECK(noLinksNorTemporaryFiles(path("a/b/target")));
  FUZZ_CHECK(platform::removeTree(path("a"), nullptr));
  return 0;
}
