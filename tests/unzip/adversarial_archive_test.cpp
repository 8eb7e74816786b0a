// Archives made to hurt the unpacking: names that climb out of the target,
// links, over-long and duplicate names, sizes and directories that lie, cut
// archives, wrong check bytes. Whatever an archive holds, nothing may land
// outside the target folder, no partial file may stay behind and every file
// that is written must be whole.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "extract_archive.h"
#include "fs.h"
#include "noise.h"
#include "pack.h"
#include "platform.h"
#include "temp_folder.h"
#include "tree.h"
#include "zip_entry.h"

namespace fs = std::filesystem;
using vrelok::PackEntry;
using Tree = std::map<std::string, std::string>;

namespace {

uint32_t get16(const std::string& b, size_t at) {
  return static_cast<unsigned char>(b.at(at)) | (static_cast<uint32_t>(static_cast<unsigned char>(b.at(at + 1))) << 8);
}
uint32_t get32(const std::string& b, size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }
void put16(std::string& b, size_t at, uint32_t v) {
  b.at(at) = static_cast<char>(v & 0xff);
  b.at(at + 1) = static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& b, size_t at, uint32_t v) {
  put16(b, at, v & 0xffff);
  put16(b, at + 2, v >> 16);
}

// Where the records of an archive lie, read from its central directory.
struct EntryAt {
  std::string name;
  size_t local = 0, central = 0;
};
struct Layout {
  std::vector<EntryAt> entries;
  size_t directory = 0;  // the first central header
  size_t end = 0;        // the end-of-central-directory record
};

const std::string kEndSignature("PK\x05\x06", 4);

Layout layoutOf(const std::string& b) {
  Layout l;
  l.end = b.rfind(kEndSignature);
  l.directory = get32(b, l.end + 16);
  size_t at = l.directory;
  for (uint32_t i = 0, n = get16(b, l.end + 10); i < n; ++i) {
    EntryAt e;
    e.central = at;
    e.local = get32(b, at + 42);
    e.name = b.substr(at + 46, get16(b, at + 28));
    at += 46 + get16(b, at + 28) + get16(b, at + 30) + get16(b, at + 32);
    l.entries.push_back(e);
  }
  return l;
}

// Where an entry's data starts: for an encrypted entry, its 12-byte encryption header.
size_t dataStart(const std::string& b, const EntryAt& e) {
  return e.local + 30 + get16(b, e.local + 26) + get16(b, e.local + 28);
}

// A field that both the local and the central header carry, at these offsets.
struct Field {
  size_t local, central;
};
const Field kCrc{14, 16}, kCompressedSize{18, 20}, kUncompressedSize{22, 24};
enum class In { Both, LocalOnly, CentralOnly };

void patch32(std::string& b, const EntryAt& e, Field f, uint32_t value, In in = In::Both) {
  if (in != In::CentralOnly) put32(b, e.local + f.local, value);
  if (in != In::LocalOnly) put32(b, e.central + f.central, value);
}

// The compression method, in both headers.
void setMethod(std::string& b, const EntryAt& e, uint32_t method) {
  put16(b, e.local + 8, method);
  put16(b, e.central + 10, method);
}

// The entry count of the end record, on this disk and in all.
void setEntryCount(std::string& b, const Layout& l, uint32_t n) {
  put16(b, l.end + 8, n);
  put16(b, l.end + 10, n);
}

// A damaged entry: its check value no longer fits its data. The low byte is
// changed so that the password check, which reads the high byte, still passes
// and the data is unpacked before it is found out.
void damage(std::string& b, const EntryAt& e) { patch32(b, e, kCrc, get32(b, e.local + kCrc.local) ^ 0x5a); }

PackEntry file(const std::string& name, const std::string& data) {
  PackEntry e;
  e.name = name;
  e.data = data;
  return e;
}

PackEntry readOnly(PackEntry e) {
  e.externalAttributes = 0x21;
  return e;
}

PackEntry linkEntry(const std::string& name, const std::string& pointsTo, uint16_t madeBy = 0x031e) {
  PackEntry e = file(name, pointsTo);
  e.versionMadeBy = madeBy;
  e.externalAttributes = 0120777u << 16;
  return e;
}

// The bytes of an archive as the localization's are made: encrypted with its
// password, deflated unless told otherwise.
std::string packed(const std::vector<PackEntry>& entries, bool deflate = true) {
  TempFolder scratch;
  vrelok::PackOptions o;
  o.password = std::string(vrelok::kArchivePassword);
  o.deflate = deflate;
  std::string error;
  EXPECT_TRUE(vrelok::writeArchive(scratch.file("a.zip"), entries, o, &error)) << error;
  return readFile(scratch.file("a.zip"));
}

Tree treeOf(const std::vector<PackEntry>& entries) {
  Tree t;
  for (const PackEntry& e : entries) t[e.name] = e.data;
  return t;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Names and sizes only: some contents here are megabytes long.
std::string describe(const Tree& t) {
  std::string s = "{";
  for (const auto& [name, data] : t)
    s += " " + (name.size() > 80 ? name.substr(0, 40) + "...(" + std::to_string(name.size()) + " bytes)" : name) +
         " [" + std::to_string(data.size()) + " bytes]";
  return s + " }";
}

::testing::AssertionResult sameTree(const Tree& got, const Tree& expected) {
  if (got == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << describe(got) << ", expected " << describe(expected);
}

// Whichever files are there must be whole copies of the originals. An empty
// folder on the way to one may stay: it is made before the entry is read.
void expectOnlyWholeFiles(const Tree& got, const Tree& originals) {
  for (const auto& [name, data] : got) {
    if (endsWith(name, "/")) {
      auto next = originals.lower_bound(name);
      EXPECT_TRUE(next != originals.end() && next->first.compare(0, name.size(), name) == 0) << "unexpected " << name;
      continue;
    }
    auto it = originals.find(name);
    if (it == originals.end())
      ADD_FAILURE() << "unexpected " << name;
    else
      EXPECT_TRUE(it->second == data) << name << " is not whole: " << data.size() << " of " << it->second.size();
  }
}

// Every item below folder, by its "/"-separated name relative to it. Walked
// through the platform layer: on Windows the standard library's walk gives up
// at MAX_PATH, which a 259-character entry name below a temporary folder passes.
struct Item {
  std::string name, path;
  platform::DirEntry kind;
};
void walk(const std::string& folder, const std::string& prefix, std::vector<Item>& out) {
  auto entries = platform::listDirectory(folder);
  if (!entries) {
    ADD_FAILURE() << "cannot list " << folder;
    return;
  }
  for (const platform::DirEntry& e : *entries) {
    out.push_back(Item{prefix + e.name, folder + "/" + e.name, e});
    if (e.isDirectory) walk(folder + "/" + e.name, prefix + e.name + "/", out);
  }
}

// An outer folder holding only "sandbox", which holds only the archive and the
// target: a name that climbs one or two levels out shows up in one of them.
// Names that go further (absolute ones) are looked for in the places they would
// reach: the file system's root, the temporary folder and the current folder.
class Sandbox {
 public:
  Sandbox() : root_(outer_.file("sandbox")), target_(root_ + "/target"), archive_(root_ + "/archive.zip") {
    platform::makeDirectories(target_);
  }
  ~Sandbox() { platform::removeTree(root_, nullptr, platform::ReadOnly::Delete); }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;
  const std::string& root() const { return root_; }
  const std::string& target() const { return target_; }
  vrelok::ExtractOutcome outcome;  // of the last unpack

  // Unpacks the bytes into the target, checks what must hold whatever the
  // archive held, and gives back what is in the target: every file by its
  // relative name with its content, every empty folder as "name/".
  Tree unpack(const std::string& bytes, const std::vector<std::string>& storedNames = {}) {
    writeFile(archive_, bytes);
    std::vector<std::string> watched = farPlaces(storedNames);
    std::vector<bool> before;
    for (const std::string& p : watched) before.push_back(platform::pathExists(p));

    outcome = vrelok::ExtractArchive(archive_, target_);

    for (size_t i = 0; i < watched.size(); ++i)
      if (!before[i] && platform::pathExists(watched[i])) {
        ADD_FAILURE() << "written outside the target: " << watched[i];
        platform::removeItem(watched[i]);  // so that the next run sees its own writes
      }
    std::vector<Item> all;
    walk(outer_.path(), "", all);
    for (const Item& i : all) {
      if (i.kind.isLink) ADD_FAILURE() << "a link: " << i.name;
      if (endsWith(i.name, ".vrelok-part")) ADD_FAILURE() << "a partial file: " << i.name;
      if (i.name != "sandbox" && i.name != "sandbox/archive.zip" && i.name != "sandbox/target" &&
          i.name.compare(0, 15, "sandbox/target/") != 0)
        ADD_FAILURE() << "outside the target: " << i.name;
    }

    std::vector<Item> inside;
    walk(target_, "", inside);
    Tree tree;
    for (size_t i = 0; i < inside.size(); ++i) {
      const Item& item = inside[i];
      if (!item.kind.isDirectory)
        tree[item.name] = readFile(item.path);
      else if (i + 1 == inside.size() || inside[i + 1].name.compare(0, item.name.size() + 1, item.name + "/") != 0)
        tree[item.name + "/"] = "";
    }
    return tree;
  }

 private:
  std::vector<std::string> farPlaces(const std::vector<std::string>& storedNames) const {
    std::vector<std::string> folders = {fs::u8path(target_).root_path().generic_u8string(),
                                        fs::u8path(outer_.path()).parent_path().generic_u8string(),
                                        fs::current_path().generic_u8string()};
    std::vector<std::string> out;
    for (const std::string& name : storedNames) {
      const size_t cut = name.find_last_of("/\\");
      const std::string leaf = cut == std::string::npos ? name : name.substr(cut + 1);
      if (leaf.find_first_not_of(". ") == std::string::npos || leaf.size() > 200) continue;
      for (const std::string& folder : folders) {
        const std::string at = folder + (endsWith(folder, "/") ? "" : "/") + leaf;
        out.push_back(at);
        out.push_back(at + ".vrelok-part");
      }
    }
    return out;
  }

  TempFolder outer_;
  std::string root_, target_, archive_;
};

#if defined(_WIN32)
// Which spelling of a name the file system keeps is its own affair.
Tree lowerCased(const Tree& t) {
  Tree out;
  for (const auto& [name, data] : t) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out[lower] = data;
  }
  return out;
}
#endif

std::vector<std::string> namesOf(const std::vector<PackEntry>& entries) {
  std::vector<std::string> names;
  for (const PackEntry& e : entries) names.push_back(e.name);
  return names;
}

}  // namespace

struct ClimbCase {
  const char* stored;
  const char* landsAt;  // below the target; nullptr: refused
};

const ClimbCase kClimbs[] = {
    {"a/b.txt", "a/b.txt"},
    {"sub\\dir/x.txt", "sub/dir/x.txt"},
    // Drive prefixes are dropped.
    {"C:x.txt", "x.txt"},
    {"C:\\x.txt", "x.txt"},
    {"c:\\x.txt", "x.txt"},
    {"C:/x.txt", "x.txt"},
    {"C:C:/x.txt", "x.txt"},
    {"C:../x.txt", nullptr},
    // Leading separators are dropped.
    {"/x.txt", "x.txt"},
    {"\\x.txt", "x.txt"},
    {"//x.txt", "x.txt"},
    {"\\\\server\\share\\x.txt", "server/share/x.txt"},
    {"//server/share/x.txt", "server/share/x.txt"},
    {"/../x.txt", nullptr},
    {"\\\\?\\C:\\x.txt", nullptr},
    {"\\\\.\\C:\\x.txt", nullptr},
    // Everything up to a ".." between separators is dropped; a ".." left is refused.
    {"../a.txt", nullptr},
    {"..\\a.txt", nullptr},
    {"..", nullptr},
    {"../../a.txt", "a.txt"},
    {"a/../b.txt", "b.txt"},
    {"a/b/../c.txt", "c.txt"},
    {"a/..\\b.txt", "b.txt"},
    {"a\\../b.txt", "b.txt"},
    {"a/../../b.txt", nullptr},
    {"a\\..\\..\\b.txt", nullptr},
    {"a/b/..", nullptr},
    {"a.txt/..", nullptr},
    {"a/..b/c.txt", "a/..b/c.txt"},
    {"./x.txt", "x.txt"},
    {"a/./b.txt", "a/b.txt"},
    // Windows drops trailing dots and blanks from a component: these would read as "..".
    {".. /x.txt", nullptr},
    {"... /x.txt", nullptr},
    {". ./x.txt", nullptr},
    {"..../x.txt", nullptr},
    {"a/.. ./x.txt", nullptr},
    {"...\\x.txt", nullptr},
    {"..  \\x.txt", nullptr},
    {"a/.. /.. /x.txt", nullptr},
    {"a/b/... /... /x.txt", nullptr},
    // A colon is a drive or another file's stream.
    {"x.txt:stream", nullptr},
    {"a/C:/x.txt", nullptr},
    // Names without a dot are not unpacked.
    {"README", nullptr},
    {"../../README", nullptr},
};

TEST(Adversarial, NamesThatClimbOutAreCleanedOrRefused) {
  for (const ClimbCase& c : kClimbs) {
    SCOPED_TRACE(std::string("stored name \"") + c.stored + "\"");
    Sandbox box;
    const std::string content = std::string("from ") + c.stored;
    const Tree got = box.unpack(packed({file(c.stored, content)}), {c.stored});
    EXPECT_TRUE(sameTree(got, c.landsAt ? Tree{{c.landsAt, content}} : Tree{}));
  }
}

struct LinkCase {
  const char* what;
  std::vector<PackEntry> entries;  // "{sandbox}" in an entry's data is the sandbox's own path
  Tree expected;
};

TEST(Adversarial, LinkEntriesAreNeverMade) {
  const std::vector<LinkCase> cases = {
      {"a link to a system folder, then a file through it",
       {linkEntry("lnk", "/tmp"), file("lnk/via-tmp.txt", "t")},
       {{"lnk/via-tmp.txt", "t"}}},
      {"a link with a dotted name to the parent, then a file through it",
       {linkEntry("up.lnk", ".."), file("up.lnk/via-up.txt", "u")},
       {{"up.lnk/via-up.txt", "u"}}},
      {"a link two levels up, then a file through it",
       {linkEntry("up2.lnk", "../.."), file("up2.lnk/via-up2.txt", "u2")},
       {{"up2.lnk/via-up2.txt", "u2"}}},
      {"a link to the sandbox by its absolute path, then a file through it",
       {linkEntry("abs.lnk", "{sandbox}"), file("abs.lnk/via-abs.txt", "a")},
       {{"abs.lnk/via-abs.txt", "a"}}},
      {"a folder entry that is a link, then a file through it",
       {linkEntry("dir.lnk/", ".."), file("dir.lnk/via-dir.txt", "d")},
       {{"dir.lnk/via-dir.txt", "d"}}},
      {"a link made on a Mac, then a file through it",
       {linkEntry("mac.lnk", "..", 0x131e), file("mac.lnk/via-mac.txt", "m")},
       {{"mac.lnk/via-mac.txt", "m"}}},
      {"a link to a file outside", {linkEntry("passwd.txt", "/etc/passwd")}, {}},
      {"a link after a file of the same name",
       {file("same.txt", "the file"), linkEntry("same.txt", "../outside.txt")},
       {{"same.txt", "the file"}}},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    std::vector<PackEntry> entries = c.entries;
    for (PackEntry& e : entries)
      if (e.data == "{sandbox}") e.data = box.root();
    EXPECT_TRUE(sameTree(box.unpack(packed(entries), namesOf(entries)), c.expected));
  }
}

// A relative name of exactly length characters, in folders of 49 characters so
// that no single component is too long for a file system.
std::string longName(size_t length) {
  std::string name;
  while (length - name.size() > 60) name += std::string(49, 'd') + "/";
  return name + std::string(length - name.size() - 4, 'f') + ".txt";
}

// The same name with its first folder in Czech letters: as many characters,
// more bytes in UTF-8.
std::string inCzech(std::string name) {
  const size_t folder = name.find('/');
  std::string czech;
  for (size_t i = 0; i < folder; ++i) czech += "č";
  return name.replace(0, folder, czech);
}

size_t characters(const std::string& utf8) {
  size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return n;
}

TEST(Adversarial, NamesLongerThan259CharactersAreRefused) {
  struct LongCase {
    std::string stored, landsAt;  // landsAt empty: refused
  };
  const std::string at259 = longName(259), oneComponent = std::string(250, 'f') + ".txt";
  const LongCase cases[] = {
      {at259, at259},                    // though the full path is longer than MAX_PATH
      {"../../" + at259, at259},         // the limit holds for the cleaned name
      {"C:/" + at259, at259},            // likewise
      {oneComponent, oneComponent},      // a single name as long as NTFS and ext4 allow
      {inCzech(at259), inCzech(at259)},  // characters are counted, not bytes
      {longName(260), ""},               // one character too many
      {inCzech(longName(260)), ""},      // likewise
      {"a/" + longName(258), ""},        // likewise, in a folder
      {longName(300), ""},               // well over
      {longName(65535), ""},             // the longest the format's 16-bit length field holds
  };
  for (const LongCase& c : cases) {
    Sandbox box;
    SCOPED_TRACE(std::to_string(characters(c.stored)) + " characters stored, " +
                 std::to_string(characters(box.target()) + 1 + characters(c.stored)) + " in the full path");
    const Tree got = box.unpack(packed({file(c.stored, "long")}), {c.stored});
    EXPECT_TRUE(sameTree(got, c.landsAt.empty() ? Tree{} : Tree{{c.landsAt, "long"}}));
  }
}

TEST(Adversarial, OfDuplicateNamesTheLastWholeOneWins) {
  struct DuplicateCase {
    const char* what;
    std::vector<PackEntry> entries;
    int damaged;  // index of an entry whose data no longer fits its check value; -1: none
    Tree expected;
    Tree expectedOnWindows;  // names differing only in case are one file there; empty: as expected
  };
  const DuplicateCase cases[] = {
      {"the same name twice",
       {file("same.txt", "first"), file("same.txt", "second")},
       -1,
       {{"same.txt", "second"}},
       {}},
      {"the second one damaged",
       {file("same.txt", "first"), file("same.txt", "second, damaged")},
       1,
       {{"same.txt", "first"}},
       {}},
      {"the first one damaged",
       {file("same.txt", "first, damaged"), file("same.txt", "second")},
       0,
       {{"same.txt", "second"}},
       {}},
      {"names differing in case",
       {file("A.txt", "upper"), file("a.txt", "lower")},
       -1,
       {{"A.txt", "upper"}, {"a.txt", "lower"}},
       {{"a.txt", "lower"}}},
      {"names differing in case, the second damaged",
       {file("a.txt", "lower"), file("A.TXT", "upper, damaged")},
       1,
       {{"a.txt", "lower"}},
       {}},
      {"folders differing in case",
       {file("Dir/x.txt", "upper"), file("dir/x.txt", "lower")},
       -1,
       {{"Dir/x.txt", "upper"}, {"dir/x.txt", "lower"}},
       {{"dir/x.txt", "lower"}}},
      // A folder made by the unpacking holds only what it put there: the
      // second one still finds the first, read-only, and leaves it.
      {"a read-only one first, in a new folder",
       {readOnly(file("new/same.txt", "first")), file("new/other.txt", "o"), file("new/same.txt", "second")},
       -1,
       {{"new/same.txt", "first"}, {"new/other.txt", "o"}},
       {}},
      {"a read-only one first, the second in another case",
       {readOnly(file("new/Same.txt", "first")), file("new/same.TXT", "second")},
       -1,
       {{"new/Same.txt", "first"}, {"new/same.TXT", "second"}},
       {{"new/same.txt", "first"}}},
      {"the folder left and come back to",
       {file("a/x.txt", "first"), file("b/y.txt", "y"), file("a/x.txt", "second"), file("b/y.txt", "y2")},
       -1,
       {{"a/x.txt", "second"}, {"b/y.txt", "y2"}},
       {}},
      {"a name Windows reads without its trailing dot",
       {readOnly(file("new/t.txt", "first")), file("new/t.txt.", "second")},
       -1,
       {{"new/t.txt", "first"}, {"new/t.txt.", "second"}},
       {{"new/t.txt", "first"}}},
  };
  for (const DuplicateCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    std::string bytes = packed(c.entries);
    if (c.damaged >= 0) damage(bytes, layoutOf(bytes).entries.at(static_cast<size_t>(c.damaged)));
    const Tree got = box.unpack(bytes, namesOf(c.entries));
#if defined(_WIN32)
    if (!c.expectedOnWindows.empty()) {
      EXPECT_TRUE(sameTree(lowerCased(got), c.expectedOnWindows));
      continue;
    }
#endif
    EXPECT_TRUE(sameTree(got, c.expected));
  }
}

// Reading goes in pieces of a fixed size and stops at the declared size: a
// small declaration over a huge stream neither fills the disk nor the memory.
TEST(Adversarial, DataThatDoesNotMatchItsDeclaredSizeIsDiscarded) {
  const std::string zeros(20u << 20, '\0');  // deflates to about 20 kB
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "line " + std::to_string(i) + "\n";
  const PackEntry ok = file("ok.txt", "fine");
  const std::string bomb = packed({file("data.bin", zeros), ok});
  const std::string small = packed({file("data.bin", text), ok});

  struct SizeCase {
    const char* what;
    bool overZeros;      // the 20 MB of zeros, or a few kB of text
    const Field* field;  // nullptr: left as written
    In in;
    uint32_t value;
  };
  const SizeCase cases[] = {
      {"honest", true, nullptr, In::Both, 0},
      {"inflates far beyond a small declared size", true, &kUncompressedSize, In::Both, 1000},
      {"declared empty", true, &kUncompressedSize, In::Both, 0},
      {"declared just under 4 GB", true, &kUncompressedSize, In::Both, 0xfffffffe},
      {"small size in the central directory only", true, &kUncompressedSize, In::CentralOnly, 1000},
      {"small size in the local header only", true, &kUncompressedSize, In::LocalOnly, 1000},
      {"declared far larger than the data", false, &kUncompressedSize, In::Both, 40u << 20},
      {"compressed size cut short", true, &kCompressedSize, In::Both, 100},
      {"compressed size past the end of the archive", true, &kCompressedSize, In::Both, 0x7ffffff0},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    std::string bytes = c.overZeros ? bomb : small;
    if (c.field) patch32(bytes, layoutOf(bytes).entries.at(0), *c.field, c.value, c.in);
    const Tree got = box.unpack(bytes, {"data.bin", "ok.txt"});
    if (c.field)
      EXPECT_TRUE(sameTree(got, (Tree{{"ok.txt", "fine"}})));
    else
      EXPECT_TRUE(sameTree(got, (Tree{{"data.bin", zeros}, {"ok.txt", "fine"}})));
  }
}

TEST(Adversarial, ALyingCentralDirectoryGivesOnlyWholeFiles) {
  std::string csv;
  for (int i = 0; i < 3000; ++i) csv += std::to_string(i * 7919 % 10007) + ",";
  const std::vector<PackEntry> entries = {file("one.txt", csv), file("two.txt", "second entry"),
                                          file("six.txt", "third entry, a bit longer")};
  const std::string pristine = packed(entries);
  using Patch = void (*)(std::string&, const Layout&);
  struct DirectoryCase {
    const char* what;
    Patch patch;
  };
  const DirectoryCase cases[] = {
      {"more entries than there are", [](std::string& b, const Layout& l) { setEntryCount(b, l, 5); }},
      {"no entries", [](std::string& b, const Layout& l) { setEntryCount(b, l, 0); }},
      {"one entry of three", [](std::string& b, const Layout& l) { setEntryCount(b, l, 1); }},
      {"the largest count", [](std::string& b, const Layout& l) { setEntryCount(b, l, 0xffff); }},
      {"counts that disagree", [](std::string& b, const Layout& l) { put16(b, l.end + 10, 2); }},
      {"directory offset into the first entry's data",
       [](std::string& b, const Layout& l) { put32(b, l.end + 16, static_cast<uint32_t>(l.entries[0].local + 40)); }},
      {"directory offset past the end",
       [](std::string& b, const Layout& l) { put32(b, l.end + 16, static_cast<uint32_t>(b.size() + 100)); }},
      {"directory offset 0", [](std::string& b, const Layout& l) { put32(b, l.end + 16, 0); }},
      {"directory offset at its second header",
       [](std::string& b, const Layout& l) { put32(b, l.end + 16, static_cast<uint32_t>(l.entries[1].central)); }},
      {"directory size 0", [](std::string& b, const Layout& l) { put32(b, l.end + 12, 0); }},
      {"directory size larger than the archive",
       [](std::string& b, const Layout& l) { put32(b, l.end + 12, 1u << 30); }},
      {"a local header offset pointing at another entry",
       [](std::string& b, const Layout& l) {
         put32(b, l.entries[1].central + 42, static_cast<uint32_t>(l.entries[0].local));
       }},
      {"a local header offset past the end",
       [](std::string& b, const Layout& l) { put32(b, l.entries[2].central + 42, static_cast<uint32_t>(b.size())); }},
      {"a local header offset into the central directory",
       [](std::string& b, const Layout& l) {
         put32(b, l.entries[0].central + 42, static_cast<uint32_t>(l.directory));
       }},
      {"a local header offset into its own data",
       [](std::string& b, const Layout& l) {
         put32(b, l.entries[0].central + 42, static_cast<uint32_t>(dataStart(b, l.entries[0]) + 20));
       }},
  };
  for (const DirectoryCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    std::string bytes = pristine;
    c.patch(bytes, layoutOf(bytes));
    expectOnlyWholeFiles(box.unpack(bytes, namesOf(entries)), treeOf(entries));
  }
}

TEST(Adversarial, ACutArchiveGivesOnlyWholeFiles) {
  std::string csv;
  for (int i = 0; i < 20000; ++i) csv += std::to_string(i * 7919 % 10007) + ",";
  const std::vector<PackEntry> entries = {file("data.csv", csv), file("b/small.txt", "small"), file("empty.txt", "")};
  const std::string pristine = packed(entries);
  const size_t size = pristine.size(), directory = layoutOf(pristine).directory;
  std::vector<size_t> lengths;
  for (size_t sixteenth = 0; sixteenth < 16; ++sixteenth) lengths.push_back(size * sixteenth / 16);
  for (size_t fromEnd : {1, 2, 21, 22, 23, 40}) lengths.push_back(size - fromEnd);
  lengths.push_back(directory);
  lengths.push_back(directory + 1);
  for (size_t length : lengths) {
    SCOPED_TRACE("cut at " + std::to_string(length) + " of " + std::to_string(size) + " bytes");
    Sandbox box;
    expectOnlyWholeFiles(box.unpack(pristine.substr(0, length), namesOf(entries)), treeOf(entries));
  }
  // The data cut while the central directory stays whole: the first entry's
  // stream ends early, the later entries' headers are gone.
  for (size_t sixteenth = 1; sixteenth < 16; ++sixteenth) {
    const size_t length = directory * sixteenth / 16;
    SCOPED_TRACE("data cut at " + std::to_string(length) + " of " + std::to_string(directory) + " bytes");
    Sandbox box;
    std::string bytes = pristine.substr(0, length) + pristine.substr(directory);
    put32(bytes, bytes.rfind(kEndSignature) + 16, static_cast<uint32_t>(length));
    expectOnlyWholeFiles(box.unpack(bytes, namesOf(entries)), treeOf(entries));
  }
}

// The last byte of the encryption header tells whether the password fits; an
// entry it refuses is skipped and leaves the file it would have replaced.
TEST(Adversarial, AnEntryWithAWrongCheckByteIsSkippedAndTheOthersUnpacked) {
  const std::vector<PackEntry> entries = {file("a.txt", "first"), file("sub/b.txt", "second"),
                                          file("c.txt", std::string(3000, 'c'))};
  for (bool deflate : {true, false})
    for (size_t wrong = 0; wrong < entries.size(); ++wrong) {
      SCOPED_TRACE(std::string(deflate ? "deflated" : "stored") + ", wrong check byte in " + entries[wrong].name);
      Sandbox box;
      writeFile(box.target() + "/" + entries[wrong].name, "old");
      std::string bytes = packed(entries, deflate);
      const EntryAt e = layoutOf(bytes).entries.at(wrong);
      bytes.at(dataStart(bytes, e) + 11) ^= 0x01;
      Tree expected = treeOf(entries);
      expected[entries[wrong].name] = "old";
      EXPECT_TRUE(sameTree(box.unpack(bytes, namesOf(entries)), expected));
    }
}

// An entry of a method the unpacking does not know is a failure of the
// archive, never silently left out; the file it would replace stays and the
// other entries are unpacked all the same.
TEST(Adversarial, AnEntryOfAnotherCompressionMethodIsAFailure) {
  const std::vector<PackEntry> entries = {file("a.txt", "first"), file("sub/b.txt", "second"),
                                          file("c.txt", std::string(3000, 'c'))};
  struct MethodCase {
    const char* what;
    uint32_t method;
    bool deflate;
  };
  const MethodCase cases[] = {
      {"bzip2, written deflated", 12, true},
      {"bzip2, written stored", 12, false},
      {"LZMA, written deflated", 14, true},
      {"LZMA, written stored", 14, false},
  };
  for (const MethodCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = packed(entries, c.deflate);
    setMethod(bytes, layoutOf(bytes).entries.at(1), c.method);
    TempFolder t, target;
    writeFile(t.file("a.zip"), bytes);
    writeFile(target.file("sub/b.txt"), "old");
    const vrelok::ExtractOutcome outcome = vrelok::ExtractArchive(t.file("a.zip"), target.path());
    EXPECT_EQ(outcome.failure, vrelok::ExtractFailure::UnknownMethod);
    EXPECT_EQ(outcome.entry, "sub/b.txt");
    EXPECT_EQ(outcome.filesWritten, 2u);
    EXPECT_TRUE(sameTree(readTree(target.path()),
                         (Tree{{"a.txt", "first"}, {"sub/b.txt", "old"}, {"c.txt", std::string(3000, 'c')}})));
  }
}

TEST(Adversarial, AnEmptyOrBareArchiveChangesNothing) {
  std::string bare = kEndSignature + std::string(18, '\0');
  auto withEnd = [&](size_t at, uint32_t value, bool wide) {
    std::string b = bare;
    if (wide)
      put32(b, at, value);
    else
      put16(b, at, value);
    return b;
  };
  std::string claimsThree = withEnd(8, 3, false);
  put16(claimsThree, 10, 3);
  put32(claimsThree, 12, 3 * 46);
  struct BareCase {
    const char* what;
    std::string bytes;
  };
  const BareCase cases[] = {
      {"an empty file", ""},
      {"only the end record", bare},
      {"only the end record, claiming three entries", claimsThree},
      {"only the end record, with a comment longer than the file", withEnd(20, 0xffff, false)},
      {"only the end record, with a directory beyond the end", withEnd(16, 0xfffffff0, true)},
  };
  for (const BareCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    writeFile(box.target() + "/keep.txt", "kept");
    EXPECT_TRUE(sameTree(box.unpack(c.bytes), (Tree{{"keep.txt", "kept"}})));
  }
}

// What an encrypted entry whose header or data fail reports: a wrong password
// only where the entry's first piece (16 KiB) is there to be read; an entry cut
// short before that is damaged, whatever its header says.
TEST(Adversarial, AnEncryptedEntryIsJudgedByItsHeaderOnlyWhenItsFirstPieceIsThere) {
  const std::string noise = noiseBytes(40000);
  const std::string pristine = packed({file("noise.bin", noise)}, false);
  const Layout layout = layoutOf(pristine);
  const size_t data = dataStart(pristine, layout.entries.at(0));
  struct HeaderCase {
    const char* what;
    bool wrongCheckByte;
    size_t cutAt;             // the data kept after the encryption header starts; 0: all
    uint32_t compressedSize;  // patched in both headers; 0: as written
    vrelok::ExtractFailure failure;
  };
  const HeaderCase cases[] = {
      {"a wrong check byte", true, 0, 0, vrelok::ExtractFailure::WrongPassword},
      {"a wrong check byte, cut within the first piece", true, 100, 0, vrelok::ExtractFailure::DamagedData},
      {"a wrong check byte, cut after the first piece", true, 20000, 0, vrelok::ExtractFailure::WrongPassword},
      {"cut within the first piece", false, 100, 0, vrelok::ExtractFailure::DamagedData},
      {"a compressed size shorter than the encryption header", false, 0, 11, vrelok::ExtractFailure::DamagedData},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = pristine;
    if (c.wrongCheckByte) bytes.at(data + 11) ^= 0x01;
    if (c.compressedSize) patch32(bytes, layout.entries.at(0), kCompressedSize, c.compressedSize);
    if (c.cutAt) {
      bytes = bytes.substr(0, data + c.cutAt) + bytes.substr(layout.directory);
      put32(bytes, bytes.rfind(kEndSignature) + 16, static_cast<uint32_t>(data + c.cutAt));
    }
    TempFolder t, target;
    writeFile(t.file("a.zip"), bytes);
    const vrelok::ExtractOutcome outcome = vrelok::ExtractArchive(t.file("a.zip"), target.path());
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(outcome.entry, "noise.bin");
    EXPECT_TRUE(readTree(target.path()).empty());
  }
}

// Small entries are decrypted ahead in the order they lie in the archive;
// a directory that lists them in another order still gives every file whole.
TEST(Adversarial, ADirectoryInAnotherOrderThanTheEntriesGivesThemAll) {
  std::vector<PackEntry> entries;
  for (int i = 0; i < 40; ++i)
    entries.push_back(file("d" + std::to_string(i % 3) + "/f" + std::to_string(i) + ".xml",
                           std::string(static_cast<size_t>(100 + 97 * i), static_cast<char>('a' + i % 26))));
  const std::string pristine = packed(entries);
  const Layout layout = layoutOf(pristine);
  auto record = [&](size_t i) {
    const size_t at = layout.entries[i].central;
    return pristine.substr(at, 46 + get16(pristine, at + 28) + get16(pristine, at + 30) + get16(pristine, at + 32));
  };
  struct OrderCase {
    const char* what;
    std::vector<size_t> order;
  };
  std::vector<size_t> reversed, oddFirst, pairsSwapped;
  for (size_t i = entries.size(); i-- > 0;) reversed.push_back(i);
  for (size_t i = 1; i < entries.size(); i += 2) oddFirst.push_back(i);
  for (size_t i = 0; i < entries.size(); i += 2) oddFirst.push_back(i);
  for (size_t i = 0; i < entries.size(); ++i) pairsSwapped.push_back(i ^ 1);
  const OrderCase cases[] = {{"reversed", reversed}, {"odd ones first", oddFirst}, {"pairs swapped", pairsSwapped}};
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string directory;
    for (size_t i : c.order) directory += record(i);
    const std::string bytes = pristine.substr(0, layout.directory) + directory + pristine.substr(layout.end);
    Sandbox box;
    EXPECT_TRUE(sameTree(box.unpack(bytes, namesOf(entries)), treeOf(entries)));
  }
}

// A compressed size from the 64-bit extra field may be anything: reading goes
// on in pieces until the archive ends, and the entry is damaged data.
TEST(Adversarial, A64BitCompressedSizeBeyondTheArchiveIsDamagedData) {
  const std::string noise = noiseBytes(40000, 88172645u);
  for (const uint64_t size : {~uint64_t(4), uint64_t(1) << 63, (uint64_t(1) << 32) + 100}) {
    SCOPED_TRACE(size);
    const std::string pristine = packed({file("noise.bin", noise)}, false);
    const Layout layout = layoutOf(pristine);
    const EntryAt& e = layout.entries.at(0);
    // The central header gets a 64-bit extra field with the size; both headers say "see there".
    std::string central = pristine.substr(e.central, layout.end - e.central);
    std::string extra("\x01\x00\x08\x00", 4);
    for (int i = 0; i < 8; ++i) extra += static_cast<char>((size >> (8 * i)) & 0xff);
    const size_t at = 46 + get16(central, 28) + get16(central, 30);
    central.insert(at, extra);
    put16(central, 30, get16(central, 30) + static_cast<uint32_t>(extra.size()));
    put32(central, 20, 0xffffffffu);
    std::string bytes = pristine.substr(0, e.central) + central + pristine.substr(layout.end);
    put32(bytes, e.local + kCompressedSize.local, 0xffffffffu);
    const size_t end = bytes.rfind(kEndSignature);
    put32(bytes, end + 12, get32(bytes, end + 12) + static_cast<uint32_t>(extra.size()));
    TempFolder t, target;
    writeFile(t.file("a.zip"), bytes);
    const vrelok::ExtractOutcome outcome = vrelok::ExtractArchive(t.file("a.zip"), target.path());
    EXPECT_EQ(outcome.failure, vrelok::ExtractFailure::DamagedData);
    EXPECT_TRUE(readTree(target.path()).empty());
  }
}

// Entries too large to be taken whole are read from the archive, decrypted
// and written by the writers, several at once: each lands whole or not at
// all, a failing one leaves the file it would have replaced, and the earliest
// failure is the one reported.
TEST(Adversarial, LargeEntriesLandWholeOrLeaveTheOldFile) {
  std::vector<PackEntry> entries;
  for (uint32_t i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i);
    // Noise does not deflate: over 256 KiB compressed as well.
    entries.push_back(file((i % 2 ? "a/big" : "b/big") + n + ".png", noiseBytes(300 * 1024 + i * 999, i + 1)));
    entries.push_back(file("a/page" + n + ".html", "page " + n));
  }
  // The same large file twice: the later one wins.
  entries.push_back(file("b/same.png", noiseBytes(280 * 1024, 77)));
  entries.push_back(file("b/same.png", noiseBytes(290 * 1024, 78)));
  enum class Harm { None, CheckValue, Data, CheckByte };
  struct LargeCase {
    const char* what;
    bool deflate;
    std::vector<size_t> harmed;  // indexes into entries, all large
    Harm harm;
    vrelok::ExtractFailure failure;  // of the first harmed
  };
  const LargeCase cases[] = {
      {"all whole, deflated", true, {}, Harm::None, vrelok::ExtractFailure::None},
      {"all whole, stored", false, {}, Harm::None, vrelok::ExtractFailure::None},
      {"one whose data does not fit its check value", true, {6}, Harm::CheckValue,
       vrelok::ExtractFailure::WrongCheckValue},
      {"one damaged midway, stored", false, {8}, Harm::Data, vrelok::ExtractFailure::WrongCheckValue},
      {"one whose check byte refuses the password", true, {4}, Harm::CheckByte, vrelok::ExtractFailure::WrongPassword},
      {"two damaged: the earlier reported", true, {2, 16}, Harm::CheckValue, vrelok::ExtractFailure::WrongCheckValue},
  };
  for (const LargeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    for (const PackEntry& e : entries) writeFile(box.target() + "/" + e.name, "old");
    std::string bytes = packed(entries, c.deflate);
    const Layout layout = layoutOf(bytes);
    Tree expected = treeOf(entries);
    for (size_t k : c.harmed) {
      const EntryAt& e = layout.entries.at(k);
      if (c.harm == Harm::CheckValue) damage(bytes, e);
      if (c.harm == Harm::Data) bytes.at(dataStart(bytes, e) + 12 + 200000) ^= 0x20;
      if (c.harm == Harm::CheckByte) bytes.at(dataStart(bytes, e) + 11) ^= 0x01;
      expected[entries[k].name] = "old";
    }
    EXPECT_TRUE(sameTree(box.unpack(bytes, namesOf(entries)), expected));
    EXPECT_EQ(box.outcome.failure, c.failure);
    EXPECT_EQ(box.outcome.entry, c.harmed.empty() ? "" : entries[c.harmed.front()].name);
    EXPECT_EQ(box.outcome.filesWritten, entries.size() - c.harmed.size());
  }
}
