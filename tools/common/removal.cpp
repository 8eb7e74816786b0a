#include "removal.h"

#include <cctype>
#include <vector>

#include "layout.h"
#include "platform.h"

namespace vrelok {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// TMP's folder without its last component when that is "Temp" (the user's
// local application-data folder, where Windows puts it), else "".
std::string localFolderFromTemp() {
  std::string tmp = platform::environment("TMP");
  while (!tmp.empty() && isSeparator(tmp.back())) tmp.pop_back();
  size_t cut = tmp.size();
  while (cut > 0 && !isSeparator(tmp[cut - 1])) --cut;
  const std::string last = tmp.substr(cut);
  if (cut == 0 || last.size() != 4) return std::string();
  for (size_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(last[i])) != "temp"[i]) return std::string();
  return tmp.substr(0, cut - 1);
}

}  // namespace

std::string productionFolderOfUser() {
  std::string local = platform::environment("LOCALAPPDATA");
  if (local.empty()) local = localFolderFromTemp();
  if (local.empty()) {
    const std::string profile = platform::environment("USERPROFILE");
    if (profile.empty()) return std::string();
    local = profile + nativePath("\\AppData\\Local");
  }
  return local + nativePath("\\Autodesk\\webdeploy\\production");
}

void removeLocalizationFolders(const std::string& userProfile, const RemovalFailureHandler& onFailure) {
  struct Removal {
    std::string path;
    bool tree;
  };
  std::vector<Removal> removals = {{userProfile + nativePath("\\AppData\\Roaming\\Quorva"), true}};
  // The host's folder has had two names; the add-ins may lie under either, and
  // only our two folders in each are taken away.
  for (const char* host : {"Autodesk Fusion 360", "Autodesk Fusion"}) {
    const std::string addins =
        userProfile + nativePath(std::string("\\AppData\\Roaming\\Autodesk\\") + host + "\\API\\AddIns\\");
    removals.push_back({addins + nativePath("Vrelok\\Resources"), true});
    removals.push_back({addins + nativePath("Vrelok\\version.txt"), false});
    removals.push_back({addins + "Vrelok", true});
    removals.push_back({addins + nativePath("Tondrel\\resources"), true});
    removals.push_back({addins + "Tondrel", true});
  }
  for (const Removal& r : removals) {
    std::string failedPath;
    // The localization's own files, read-only ones included.
    const bool ok = r.tree ? platform::removeTree(r.path, &failedPath, platform::ReadOnly::Delete)
                           : platform::removeItem(r.path, platform::ReadOnly::Delete);
    if (!ok && !onFailure(RemovalFailure{failedPath.empty() ? r.path : failedPath, platform::lastSystemError()}))
      return;
  }
}

std::string failureLine(const RemovalFailure& failure) {
  return (failure.notListed ? "Nelze projít složku: " : "Nelze odstranit: ") + failure.path + " (" + failure.error.reason + ")\n";
}

}  // namespace vrelok
