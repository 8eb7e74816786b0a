/*
 * Writes and reads small folder trees for tests. writeFile creates any missing parent folders and
 * replaces earlier content. writeTree hands each entry to writeFile, or creates a folder for a
 * name ending in a slash. readTree walks a folder back into the same map form.
 */
#include "tree.h"

#include <filesystem>
#include <fstream>

#include "temp_folder.h"

namespace fs = std::filesystem;

void writeFile(const std::string& path, const std::string& content) {
  fs::path p = fs::u8path(path);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
}

void writeTree(const std::string& root, const std::map<std::string, std::string>& files) {
  for (const auto& [name, content] : files) {
    if (!name.empty() && name.back() == '/')
      fs::create_directories(fs::u8path(root + "/" + name));
    else
      writeFile(root + "/" + name, content);
  }
}

std::map<std::string, std::string> readTree(const std::string& root) {
  std::map<std::string, std::string> out;
  fs::path base = fs::u8path(root);
  // A missing root gives an empty map instead of an iterator error.
  if (!fs::exists(base)) return out;
  for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
    std::string rel = fs::relative(it->path(), base).generic_u8string();
    // Only empty folders get an entry of their own, as "a/b/" => "", which matches writeTree's
    // form. A symlink, even one to a folder, is taken as a file and read through readFile.
    if (it->is_directory() && !it->is_symlink()) {
      if (fs::is_empty(it->path())) out[rel + "/"] = "";
    } else {
      out[rel] = readFile(it->path().u8string());
    }
  }
  return out;
}
