#pragma once
// Running a program as a child process with some environment variables set
// or removed, feeding its standard input and collecting its output. Used to
// drive the console programs the way a user or a script would.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ProcessResult {
  int exitCode = -1;
  std::string out, err;  // the bytes as the program wrote them
};

// environment: name -> value; an empty value removes the variable.
std::optional<ProcessResult> runProcess(const std::string& program, const std::vector<std::string>& arguments,
                                        const std::map<std::string, std::string>& environment,
                                        const std::string& input);

}  // namespace platform
