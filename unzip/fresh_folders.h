#pragma once
// The folders an unpacking made itself (or listed), and the names it has put
// in each since. A name not among them needs no look at the disk, which costs
// Windows a walk of every part of the path. Folders are known by every spelling
// Windows reads as theirs (case, trailing dots and blanks); a name that is not
// plain ends the folder's freshness.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vrelok {

class FreshFolders {
 public:
  explicit FreshFolders(char separator) : separator_(separator) {}
  // The folder was created just now, empty (and put in its own folder).
  void made(const std::string& folder);
  // The folder was listed just now and holds these items: known as one made
  // here that was given them, unless a name is not plain.
  void listed(const std::string& folder, const std::vector<std::string>& names);
  // Something was, or may have been, put at `path`, and at each folder on the way to it.
  void added(const std::string& path);
  // Whether nothing can be at `path`: its folder is one made here, and no
  // name it was given since may be this one.
  bool surelyAbsent(const std::string& path) const;
  // Something may have been put in any of them, under a name not known here.
  void forgetAll() { names_.clear(); }

 private:
  // The path as Windows reads it, ASCII case aside: empty when a part is
  // dots or blanks alone, which Windows resolves in ways not followed here.
  std::string key(const std::string& path) const;

  char separator_;
  std::map<std::string, std::set<std::string>> names_;  // folder key: its items' keys
};

}  // namespace vrelok
