#include "removal.h"

#include "layout.h"
#include "platform.h"

namespace vrelok {

std::string productionFolderFromTemp() {
  std::string tmp = platform::environment("TMP");
  const size_t at = tmp.find("Temp");
  if (at != std::string::npos) return tmp.replace(at, 4, nativePath("Autodesk\\webdeploy\\production"));
  // The value of TMP itself is never walked: it is not the host's folder.
  std::string local = platform::environment("LOCALAPPDATA");
  if (local.empty()) {
    const std::string profile = platform::environment("USERPROFILE");
    if (profile.empty()) return std::string();
    local = profile + nativePath("\\AppData\\Local");
  }
  return local + nativePath("\\Autodesk\\webdeploy\\production");
}

void removeLocalizationFolders(const std::string& userProfile, const RemovalFailureHandler& onFailure) {
  const std::string addins = userProfile + nativePath("\\AppData\\Roaming\\Autodesk\\Autodesk Fusion 360\\API\\AddIns\\");
  struct Removal {
    std::string path;
    bool tree;
  };
  const Removal removals[] = {
      {userProfile + nativePath("\\AppData\\Roaming\\Quorva"), true},
      {addins + nativePath("Vrelok\\Resources"), true},
      {addins + nativePath("Vrelok\\version.txt"), false},
      {addins + "Vrelok", true},
      {addins + nativePath("Tondrel\\resources"), true},
      {addins + "Tondrel", true},
  };
  for (const Removal& r : removals) {
    std::string failedPath;
    const bool ok = r.tree ? platform::removeTree(r.path, &failedPath) : platform::removeItem(r.path);
    if (!ok && !onFailure(RemovalFailure{failedPath.empty() ? r.path : failedPath, platform::lastSystemError()}))
      return;
  }
}

std::string failureLine(const RemovalFailure& failure) {
  return "Nelze odstranit: " + failure.path + " (" + failure.error.reason + ")\n";
}

}  // namespace vrelok
