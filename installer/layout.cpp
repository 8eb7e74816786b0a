/*
 * Builds every install path by string work on the running build's folder, the working directory;
 * only HasCzechStringTables reads the disk. layoutOf first makes sure of a final separator, since
 * its later cuts count on exactly one.
 */
#include "layout.h"

#include "fs.h"
#include "platform.h"

namespace vrelok {

std::string nativePath(std::string path) {
  // On Windows the separator already is "\", so there the path comes back unchanged.
  for (char& c : path)
    if (c == '\\') c = platform::pathSeparator();
  return path;
}

namespace {
bool isSeparator(char c) { return c == '/' || c == '\\'; }
}  // namespace

std::string GetCurrentDeploymentFolder() {
  std::string w = platform::currentDirectory();
  if (w.empty() || !isSeparator(w.back())) w += platform::pathSeparator();
  return w;
}

DeploymentLayout layoutOf(const std::string& deploymentFolder) {
  DeploymentLayout l;
  l.deploymentFolder = deploymentFolder;
  // An empty folder becomes a lone separator, which leaves buildName empty.
  if (l.deploymentFolder.empty() || !isSeparator(l.deploymentFolder.back())) l.deploymentFolder += platform::pathSeparator();
  const std::string& w = l.deploymentFolder;

  // Example: "C:\h\production\b1\" gives buildName "b1" and parent name "production", so
  // productionFolder is "C:\h\production\"; any other parent name leaves it empty.
  std::string withoutSeparator = w.substr(0, w.size() - 1);
  size_t cut = withoutSeparator.find_last_of("/\\");
  l.buildName = cut == std::string::npos ? withoutSeparator : withoutSeparator.substr(cut + 1);
  if (cut != std::string::npos) {
    std::string parent = withoutSeparator.substr(0, cut);
    size_t parentCut = parent.find_last_of("/\\");
    std::string parentName = parentCut == std::string::npos ? parent : parent.substr(parentCut + 1);
    // Other builds are only ever looked for beside a host's own builds.
    if (parentName == "production") l.productionFolder = withoutSeparator.substr(0, cut + 1);
  }
  l.stringTableFolder = w + "StringTable";
  l.camTranslationsFolder = w + nativePath("Applications\\CAM360\\Data\\Translations");
  l.helpFolder = w + nativePath("NeuCAM\\UI\\NeuCAMUI\\Resources\\Help\\");
  return l;
}

int HasCzechStringTables(const std::string& stringTableFolder) {
  auto entries = platform::listDirectory(stringTableFolder);
  // A folder that cannot be listed gives -1, the same as one without the entry, so callers cannot
  // tell the two apart.
  if (!entries) return -1;
  for (const auto& e : *entries)
    if (e.name == "cs-CZ") return 0;
  return -1;
}

DataArchives dataArchivesOf(const std::string& userProfile) {
  DataArchives a;
  // Without a profile folder the paths would start at the drive root.
  if (userProfile.empty()) return a;
  const std::string data = userProfile + nativePath("\\AppData\\Roaming\\Quorva\\");
  a.ui = data + "quorvafu.zip";
  a.cam = data + "quorvaca.zip";
  a.help = data + "quorvahe.zip";
  return a;
}

}  // namespace vrelok
