/*
 * Reads the installed version from "version.txt" beside the add-in module, then asks the version
 * service whether a newer one is offered. The answer's download id and version are stored before
 * the new-version command is added. An empty installed version, which includes a missing file,
 * adds the command without asking.
 */
#include "version_check.h"

#include "http_fetch.h"
#include "log.h"
#include "module_path.h"
#include "new_version_command.h"
#include "offered_version.h"
#include "service_hosts.h"
#include "text_file.h"

namespace vrelok {

std::string ReadInstalledVersion() {
  // This function's own address finds the add-in module rather than the host program.
  const std::string module = platform::modulePathOf(reinterpret_cast<const void*>(&ReadInstalledVersion));
  const size_t cut = module.find_last_of("/\\");
  // A path with no separator has no folder in which to look for "version.txt".
  if (cut == std::string::npos) return std::string();
  return installedVersionIn(platform::readFile(module.substr(0, cut + 1) + "version.txt").value_or(std::string()));
}

void CheckNewVersion() {
  installedVersion = ReadInstalledVersion();
  if (installedVersion.empty()) {
    AddNewVersionCommand();
    return;
  }
  FetchResult response;
  {
    // The log scope ends with this block, so it times only the request.
    VRELOK_LOG_SCOPE_FUNCTION();
    const std::string url = "https://" + serviceHost(Service::Versions) +
                            "/_sys_/updverC.asp?av=1.0&app=Tarnelwin&cv=" + installedVersion;
    response = FetchText(url);
  }
  // A service that could not be asked offers nothing: no button on a guess.
  if (!response.ok) return;
  const ServiceAnswer answer = parseServiceAnswer(response.body);
  if (answer.nothingNew) return;
  // Both values are stored before the command is added.
  downloadId = answer.downloadId;
  newVersion = answer.newVersion;
  AddNewVersionCommand();
}

}  // namespace vrelok
