// vrelok-pack: makes the localization's archives from folders, as the maker does.
#include <cstdio>
#include <cstring>
#include <string>

#include "pack.h"
#include "zip_entry.h"

// Archives are encrypted with the password and deflated by default. The options given can only
// turn these off.
int main(int argc, char** argv) {
  vrelok::PackOptions options;
  options.password = std::string(vrelok::kArchivePassword);
  int i = 1;
  // Options are read only up to the first argument that does not begin with "-".
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (!std::strcmp(argv[i], "--no-password")) {
      options.password.reset();
    } else if (!std::strcmp(argv[i], "--stored")) {
      options.deflate = false;
    } else {
      std::fprintf(stderr, "vrelok-pack: unknown option %s\n", argv[i]);
      // Exit code 2 means bad arguments, 1 means packing failed, and 0 means success.
      return 2;
    }
  }
  if (argc - i != 2) {
    std::fprintf(stderr,
                 "usage: vrelok-pack [--no-password] [--stored] ARCHIVE FOLDER\n"
                 "Packs everything below FOLDER into ARCHIVE (replaced), encrypted with the\n"
                 "localization's password and deflated unless told otherwise.\n");
    return 2;
  }
  std::string error;
  if (!vrelok::packFolder(argv[i], argv[i + 1], options, &error)) {
    std::fprintf(stderr, "vrelok-pack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
