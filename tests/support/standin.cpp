#include "standin.h"

#include <cstdio>
#include <sstream>

#include "fs.h"
#include "platform.h"
#include "temp_folder.h"
#include "tree.h"

namespace {

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

StandIn::StandIn() : folder_(platform::executableDirectory() + "/../standin") {
  port_ = readFile(folder_ + "/port");
  plainPort_ = readFile(folder_ + "/plain_port");
  previousHost_ = platform::environment("VRELOK_SERVICES_HOST");
  // An empty port file leaves the variable alone, and running() then reports false.
  if (!port_.empty()) platform::setEnvironment("VRELOK_SERVICES_HOST", "127.0.0.1:" + port_);
  writeFile(folder_ + "/requests.log", "");
  answer({});
}

StandIn::~StandIn() { platform::setEnvironment("VRELOK_SERVICES_HOST", previousHost_); }

void StandIn::answer(const std::map<std::string, Answer>& byPath) {
  std::string json = "{";
  for (const auto& [path, a] : byPath) {
    // The table still holds only "{" before its first entry, so every entry after that one is
    // preceded by a comma.
    if (json.size() > 1) json += ",";
    json += jsonString(path) + ":{\"status\":" + std::to_string(a.status) + ",\"body\":" + jsonString(a.body) +
            ",\"repeat\":" + std::to_string(a.repeat);
    // Optional fields are written only when set: a non-empty redirect, stall when true, and
    // cutAfter from 0 up.
    if (!a.redirect.empty()) json += ",\"redirect\":" + jsonString(a.redirect);
    if (a.stall) json += ",\"stall\":true";
    if (a.cutAfter >= 0) json += ",\"cut_after\":" + std::to_string(a.cutAfter);
    json += "}";
  }
  // Written aside and moved, so the server never reads half a table.
  writeFile(folder_ + "/responses.json.tmp", json + "}");
  platform::replaceFile(folder_ + "/responses.json.tmp", folder_ + "/responses.json");
}

std::vector<std::string> StandIn::requests() const {
  std::vector<std::string> out;
  std::istringstream in(readFile(folder_ + "/requests.log"));
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(line);
  return out;
}
