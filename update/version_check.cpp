#include "version_check.h"

#include <fstream>

#include "http_fetch.h"
#include "log.h"
#include "module_path.h"
#include "new_version_command.h"
#include "service_hosts.h"

namespace vrelok {

std::string installedVersion;
std::string newVersion;
std::string downloadId;

std::string ReadInstalledVersion() {
  const std::string module = platform::modulePathOf(reinterpret_cast<const void*>(&ReadInstalledVersion));
  const size_t cut = module.find_last_of("/\\");
  if (cut == std::string::npos) return std::string();
  std::ifstream in(module.substr(0, cut + 1) + "version.txt");
  std::string line, value;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first character is a marker, not part of the version; an empty line has no value.
    value = line.empty() ? std::string() : line.substr(1);
  }
  return value;
}

ServiceAnswer parseServiceAnswer(const std::string& body) {
  ServiceAnswer a;
  if (body == "Tarnelwin\n") {
    a.nothingNew = true;
    return a;
  }
  // Separators are looked for from the second character on.
  auto separator = [&](size_t from) { return from >= body.size() ? std::string::npos : body.find('|', from); };
  const size_t first = separator(1);
  const size_t second = first == std::string::npos ? std::string::npos : separator(first + 1);
  const size_t third = second == std::string::npos ? std::string::npos : separator(second + 1);
  auto field = [&](size_t open, size_t close) {
    const size_t begin = open == std::string::npos ? 0 : open + 1;
    const size_t end = close == std::string::npos ? body.size() : close;
    return begin <= end ? body.substr(begin, end - begin) : std::string();
  };
  a.downloadId = field(first, second);
  a.newVersion = field(second, third);
  return a;
}

void CheckNewVersion() {
  installedVersion = ReadInstalledVersion();
  if (installedVersion.empty()) {
    AddNewVersionCommand();
    return;
  }
  FetchResult response;
  {
    VRELOK_LOG_SCOPE_FUNCTION();
    const std::string url = "https://" + serviceHost(Service::Versions) +
                            "/_sys_/updverC.asp?av=1.0&app=Tarnelwin&cv=" + installedVersion;
    response = FetchText(url);
  }
  // A service that could not be asked offers nothing: no button on a guess.
  if (!response.ok) return;
  const ServiceAnswer answer = parseServiceAnswer(response.body);
  if (answer.nothingNew) return;
  downloadId = answer.downloadId;
  newVersion = answer.newVersion;
  AddNewVersionCommand();
}

}  // namespace vrelok
