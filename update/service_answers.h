#pragma once
// What the maker's services and the installer leave for the add-in to read:
// the version service's answer, the download-link answer and "version.txt".
// Pure functions of the text, so they can be checked against any input.
#include <string>

namespace vrelok {

struct ServiceAnswer {
  bool nothingNew = false;
  std::string downloadId, newVersion;
};
// The version service's answer, by its fixed rules.
ServiceAnswer parseServiceAnswer(const std::string& body);

// The address after the first "URL=", up to and including the first ".exe"
// after it; without ".exe", up to the end of its line. Empty without "URL=".
std::string installerAddress(const std::string& body);

// The installer's file name for an offered version: characters a Windows file
// name cannot hold, separators and ".." are replaced, so it stays one name.
std::string installerFileName(const std::string& version);

// The value of a "version.txt": the last line without its first character
// (a marker, not part of the version); "" for an empty last line or file.
std::string installedVersionIn(const std::string& text);

}  // namespace vrelok
