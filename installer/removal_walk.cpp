#include "removal_walk.h"

namespace vrelok {
namespace {

struct Walk {
  const std::string& keepName;
  const RemovalFailureHandler& onFailure;

  bool failed(const std::string& path) { return onFailure(RemovalFailure{path, platform::lastSystemError()}); }

  // Read-only Czech items go as well: the attribute came from the archive.
  bool removeFile(const std::string& path) {
    return platform::removeItem(path, platform::ReadOnly::Delete) || failed(path);
  }

  bool removeTree(const std::string& path) {
    std::string failedPath;
    return platform::removeTree(path, &failedPath, platform::ReadOnly::Delete) ||
           failed(failedPath.empty() ? path : failedPath);
  }

  // Returns false when the walk is to stop.
  bool visit(const std::string& folder) {
    auto entries = platform::listDirectory(folder);
    if (!entries) {
      const platform::SystemError error = platform::lastSystemError();
      if (platform::isNotFound(error)) return true;
      return onFailure(RemovalFailure{folder.substr(0, folder.size() - 1), error, true});
    }
    for (const auto& e : *entries) {
      const std::string path = folder + e.name;
      // Everything inside the running build carries its name in the path.
      if (!keepName.empty() && path.find(keepName) != std::string::npos) continue;
      if (e.name == "cs-CZ") {
        if (!removeTree(path)) return false;
        continue;
      }
      if (e.name == "cz-html") {
        if (!removeFile(path + ".html") || !removeTree(path)) return false;
        continue;
      }
      if (e.name == "Translations" && !removeFile(path + platform::pathSeparator() + "czech_cz.xml")) return false;
      // Links and junctions are not entered: their targets are not the host's.
      if (e.isDirectory && !visit(path + platform::pathSeparator())) return false;
    }
    return true;
  }
};

}  // namespace

bool removeTranslationFiles(const std::string& productionFolder, const std::string& keepName,
                            const RemovalFailureHandler& onFailure) {
  std::string root = productionFolder;
  if (root.empty()) return true;
  if (root.back() != '/' && root.back() != '\\') root += platform::pathSeparator();
  Walk walk{keepName, onFailure};
  return walk.visit(root);
}

}  // namespace vrelok
