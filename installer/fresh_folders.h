#pragma once
// The folders an unpacking made itself, and the names it has put in each
// since. A name not among them needs no look at the disk, which costs Windows
// a walk of every part of the path. Keys are compared as Windows compares
// plain ASCII names; a name that is not plain ends the folder's freshness.
#include <map>
#include <set>
#include <string>

namespace vrelok {

class FreshFolders {
 public:
  explicit FreshFolders(char separator) : separator_(separator) {}
  // The folder was created just now, empty (and put in its own folder).
  void made(const std::string& folder);
  // Something was, or may have been, put at `path`, and at each folder on the way to it.
  void added(const std::string& path);
  // Whether nothing can be at `path`: its folder is one made here, and no
  // name it was given since may be this one.
  bool surelyAbsent(const std::string& path) const;

 private:
  char separator_;
  std::map<std::string, std::set<std::string>> names_;  // folder key: its items' keys
};

}  // namespace vrelok
