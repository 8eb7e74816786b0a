#pragma once
// Reading the add-in's log file as a person would: its messages in order.
#include <sstream>
#include <string>
#include <vector>

// The messages of the error lines, without their time and thread.
inline std::vector<std::string> errorMessages(const std::string& logText) {
  std::vector<std::string> out;
  std::istringstream in(logText);
  std::string line;
  const std::string mark = "error| ";
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t at = line.find(mark);
    if (at != std::string::npos) out.push_back(line.substr(at + mark.size()));
  }
  return out;
}

// A failed request as the log gives it: the whole URL, the reason on the next line.
inline bool loggedFailure(const std::string& logText, const std::string& url, const std::string& reason) {
  const std::vector<std::string> messages = errorMessages(logText);
  for (size_t i = 0; i + 1 < messages.size(); ++i)
    if (messages[i] == url && messages[i + 1] == reason) return true;
  return false;
}
