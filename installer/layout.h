#pragma once
// Where the host keeps its builds and where the Czech items and the packaged
// archives go. Paths are UTF-8 with the system's separator.
#include <string>

namespace vrelok {

// The host's running build: the working directory with a final separator.
// Read whole, whatever its length.
std::string GetCurrentDeploymentFolder();

struct DeploymentLayout {
  std::string deploymentFolder;       // W, with its final separator
  std::string productionFolder;       // W's parent with a final separator; empty unless it is named "production"
  std::string buildName;              // W's last component
  std::string stringTableFolder;      // W + "StringTable"
  std::string camTranslationsFolder;  // W + "Applications\CAM360\Data\Translations"
  std::string helpFolder;             // W + "NeuCAM\UI\NeuCAMUI\Resources\Help\"
};
// Derived from the path alone; the disk is not touched.
DeploymentLayout layoutOf(const std::string& deploymentFolder);

// 0 when the folder directly holds an entry named exactly "cs-CZ", else -1
// (also when the folder is missing or cannot be listed).
int HasCzechStringTables(const std::string& stringTableFolder);

struct DataArchives {
  std::string ui, cam, help;  // all empty when the user profile folder is unknown
};
// The archives the localization's installer leaves in the user's profile.
DataArchives dataArchivesOf(const std::string& userProfile);

// The same path with the system's separator in place of "\".
std::string nativePath(std::string path);

}  // namespace vrelok
