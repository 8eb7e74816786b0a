#pragma once
// Small folder trees for tests: written from a list, read back as a sorted list.
#include <map>
#include <string>
#include <vector>

// Writes each "relative/path" => content below root ("dir/" with a final slash
// makes an empty folder). Folders on the way are created.
void writeTree(const std::string& root, const std::map<std::string, std::string>& files);
void writeFile(const std::string& path, const std::string& content);

// Every file below root as "relative/path" => content, and every empty folder as "dir/" => "".
std::map<std::string, std::string> readTree(const std::string& root);
