// Copying the host's help with a percentage in the progress window.
#include "copy_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fs.h"
#include "fusionsim/Simulator.h"
#include "platform.h"
#include "splash_screen.h"
#if !defined(_WIN32)
#include "splash_record.h"
#endif
#include "temp_folder.h"
#include "tree.h"

using Tree = std::map<std::string, std::string>;

namespace {

class CopyFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fusionsim::setProfile("");
    fusionsim::reset();
    vrelok::CSplashScreen::Hide();
#if !defined(_WIN32)
    vrelok::splash::record::clear();
#endif
  }
  void TearDown() override { vrelok::CSplashScreen::Hide(); }

  // The detail lines the window showed, in order, each once. The headless
  // window of the native build records them; the Windows build draws them.
  static std::vector<std::string> progress() {
    std::vector<std::string> out;
#if !defined(_WIN32)
    for (const auto& d : vrelok::splash::record::screen().detailsShown)
      if (out.empty() || out.back() != d) out.push_back(d);
#endif
    return out;
  }
  static bool progressIsRecorded() {
#if defined(_WIN32)
    return false;
#else
    return true;
#endif
  }
  static std::string text(int files, int percent) {
    return "Kopíruje se " + std::to_string(files) + " souborů. Hotovo " + std::to_string(percent) + " %";
  }
  static std::vector<std::string> messages() {
    std::vector<std::string> out;
    for (const auto& e : fusionsim::effects())
      if (e.rfind("message box:", 0) == 0) out.push_back(e);
    return out;
  }
  TempFolder source, target;
};

Tree files(int n, const std::string& prefix = "") {
  Tree t;
  for (int i = 0; i < n; ++i) t[prefix + "f" + std::to_string(1000 + i) + ".html"] = "page " + std::to_string(i);
  return t;
}

}  // namespace

TEST_F(CopyFolder, AHundredFilesShowEveryFivePercentFromTheFirstFile) {
  writeTree(source.path(), files(100));
  vrelok::CopyFolderWithProgress(source.path(), target.file("cz-html"));
  EXPECT_EQ(readTree(target.file("cz-html")), files(100));
  std::vector<std::string> expected;
  for (int p = 5; p <= 100; p += 5) expected.push_back(text(100, p));
  if (progressIsRecorded()) {
    EXPECT_EQ(progress(), expected);
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(CopyFolder, EachLevelCountsItsOwnFiles) {
  Tree tree = files(40);
  for (const auto& [name, content] : files(20, "sub/")) tree[name] = content;
  tree[".hidden"] = "left out";
  writeTree(source.path(), tree);
  vrelok::CopyFolderWithProgress(source.path(), target.path());
  tree.erase(".hidden");
  EXPECT_EQ(readTree(target.path()), tree);
  if (!progressIsRecorded()) return;
  // ".hidden" is a file of the folder, so it counts, though it is not copied.
  auto shown = progress();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), text(41, 5));
  EXPECT_EQ(shown.back(), text(41, 100));
  EXPECT_NE(std::find(shown.begin(), shown.end(), text(20, 100)), shown.end()) << "the subfolder speaks for itself";
}

TEST_F(CopyFolder, AFewFilesCopyWithoutProgressText) {
  writeTree(source.path(), files(19));
  vrelok::CopyFolderWithProgress(source.path(), target.path());
  EXPECT_EQ(readTree(target.path()), files(19));
  EXPECT_TRUE(progress().empty());
}

TEST_F(CopyFolder, AMissingSourceStillCreatesTheTarget) {
  vrelok::CopyFolderWithProgress(source.file("missing"), target.file("cz-html"));
  EXPECT_TRUE(platform::isDirectory(target.file("cz-html")));
  EXPECT_TRUE(messages().empty());
}

TEST_F(CopyFolder, ExistingFilesAreReplaced) {
  writeTree(source.path(), {{"a.html", "new"}});
  writeTree(target.path(), {{"a.html", "old and longer"}, {"b.html", "stays"}});
  vrelok::CopyFolderWithProgress(source.path(), target.path());
  EXPECT_EQ(readTree(target.path()), (Tree{{"a.html", "new"}, {"b.html", "stays"}}));
}

// The files in the order the copy meets them: each folder's entries as listed,
// a subfolder's files where the subfolder stands.
std::vector<std::string> copyOrder(const std::string& root, const std::string& prefix = "") {
  std::vector<std::string> out;
  auto entries = platform::listDirectory(root + "/" + prefix);
  if (!entries) return out;
  for (const auto& e : *entries) {
    if (e.isDirectory) {
      for (auto& f : copyOrder(root, prefix + e.name + "/")) out.push_back(f);
    } else {
      out.push_back(prefix + e.name);
    }
  }
  return out;
}

// The system refuses a read-only target: the whole copy stops at that file,
// also when it lies in a subfolder, and the caller is told the file and the
// system's reason; nothing is shown. (As root under Wine nothing is refused;
// the test command runs this case again as an unprivileged user.)
TEST_F(CopyFolder, AReadOnlyTargetStopsTheWholeCopyThere) {
  struct Case {
    const char* what;
    std::string failing;
  };
  for (const Case& c : {Case{"in the folder itself", "b.html"}, Case{"in a subfolder", "sub/b.html"}}) {
    SCOPED_TRACE(c.what);
    TempFolder from, to;
    writeTree(from.path(), {{"a.html", "new a"},
                            {"b.html", "new b"},
                            {"c.html", "new c"},
                            {"sub/a.html", "new sub a"},
                            {"sub/b.html", "new sub b"},
                            {"sub/c.html", "new sub c"},
                            {"z.html", "new z"}});
    writeTree(to.path(), {{c.failing, "old b"}});
    platform::FileAttributes readOnly;
    readOnly.readOnly = true;
    ASSERT_TRUE(platform::setAttributes(to.file(c.failing), readOnly));
    if (platform::runningUnderWine() && platform::copyFile(from.file("c.html"), to.file(c.failing))) {
      platform::setAttributes(to.file(c.failing), platform::FileAttributes{});
      GTEST_SKIP() << "read-only files are writable here (Wine as root)";
    }
    const auto order = copyOrder(from.path());
    vrelok::CopyFailure failure;
    const bool copied = vrelok::CopyFolderWithProgress(from.path(), to.path(), &failure);
    platform::setAttributes(to.file(c.failing), platform::FileAttributes{});

    EXPECT_FALSE(copied);
    EXPECT_EQ(platform::isRegularFile(failure.path) ? readFile(failure.path) : "", "old b") << failure.path;
#if defined(_WIN32)
    EXPECT_EQ(failure.error.code, 5u);  // access denied
#else
    EXPECT_EQ(failure.error.code, 13u);  // EACCES
#endif
    EXPECT_FALSE(failure.error.reason.empty());
    EXPECT_TRUE(messages().empty()) << "the caller tells the user";
    // Files the copy met before the failing one are copied; none after it.
    bool before = true;
    for (const auto& f : order) {
      if (f == c.failing) {
        before = false;
        continue;
      }
      EXPECT_EQ(platform::pathExists(to.file(f)), before) << f;
    }
  }
}

// The installation's own files go over read-only ones (read-only from an
// earlier copy of a read-only source, or from an archive): replaced, in the
// folder and below it, time after time. (As root under Wine read-only files
// are writable all the same; the test command runs this again as an
// unprivileged user.)
TEST_F(CopyFolder, ReadOnlyTargetsOfTheProgramsOwnAreReplaced) {
  TempFolder from, to;
  writeTree(from.path(), {{"a.html", "new a"}, {"sub/b.html", "new b"}});
  writeTree(to.path(), {{"a.html", "old a"}, {"sub/b.html", "old b"}});
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(platform::setReadOnly(to.file("a.html"), true));
    ASSERT_TRUE(platform::setReadOnly(to.file("sub/b.html"), true));
    vrelok::CopyFailure failure;
    EXPECT_TRUE(vrelok::CopyFolderWithProgress(from.path(), to.path(), &failure, platform::ReadOnly::Delete))
        << failure.path << ": " << failure.error.reason;
    EXPECT_EQ(readTree(to.path()), (Tree{{"a.html", "new a"}, {"sub/b.html", "new b"}}));
    EXPECT_FALSE(platform::isReadOnly(to.file("a.html"))) << "the copy has the source's attributes";
  }
}

// Files are copied several at a time, but put in place in the order met: a
// file that cannot be copied (a folder stands in its place) stops the copy
// there; the files before it are the new ones, every file after it keeps its
// old content, and no temporary file stays behind.
TEST_F(CopyFolder, AFailureStopsTheCopyInOrderWithNothingLeftBehind) {
  Tree fresh = files(200), old;
  for (const auto& [name, content] : fresh) old[name] = "old " + content;
  writeTree(source.path(), fresh);
  const auto order = copyOrder(source.path());
  const std::string blocked = order.at(120);
  for (const auto& [name, content] : old)
    if (name != blocked) writeFile(target.file(name), content);
  writeFile(target.file(blocked + "/inside.txt"), "kept");

  vrelok::CopyFailure failure;
  EXPECT_FALSE(vrelok::CopyFolderWithProgress(source.path(), target.path(), &failure, platform::ReadOnly::Delete));
  ASSERT_GE(failure.path.size(), blocked.size());
  EXPECT_EQ(failure.path.substr(failure.path.size() - blocked.size()), blocked) << failure.path;
  EXPECT_FALSE(failure.error.reason.empty());

  Tree expected;
  bool before = true;
  for (const auto& name : order) {
    if (name == blocked) {
      before = false;
      expected[name + "/inside.txt"] = "kept";
    } else {
      expected[name] = before ? fresh.at(name) : old.at(name);
    }
  }
  EXPECT_EQ(readTree(target.path()), expected) << "nothing else, no temporary file";
}
