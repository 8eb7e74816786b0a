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

// The system refuses a read-only target: the copy of that folder stops there
// with the system's code in a message box. (As root under Wine nothing is
// refused; the test command runs this case again as an unprivileged user.)
TEST_F(CopyFolder, AReadOnlyTargetEndsTheFolderWithTheSystemsCode) {
  writeTree(source.path(), {{"a.html", "new a"}, {"b.html", "new b"}, {"c.html", "new c"}});
  writeTree(target.path(), {{"b.html", "old b"}});
  platform::FileAttributes readOnly;
  readOnly.readOnly = true;
  ASSERT_TRUE(platform::setAttributes(target.file("b.html"), readOnly));
  if (platform::runningUnderWine() && platform::copyFile(source.file("c.html"), target.file("b.html"))) {
    platform::setAttributes(target.file("b.html"), platform::FileAttributes{});
    GTEST_SKIP() << "read-only files are writable here (Wine as root)";
  }
  auto entries = platform::listDirectory(source.path());
  vrelok::CopyFolderWithProgress(source.path(), target.path());
  platform::setAttributes(target.file("b.html"), platform::FileAttributes{});

#if defined(_WIN32)
  const std::string code = "5";  // access denied
#else
  const std::string code = "13";  // EACCES
#endif
  EXPECT_EQ(messages(),
            std::vector<std::string>{"message box: title \"\" text \"Error: " + code + "\" buttons 0 icon 0 -> OK"});
  EXPECT_EQ(readFile(target.file("b.html")), "old b");
  // Entries listed after the failing one are not copied; those before it are.
  bool before = true;
  for (const auto& e : *entries) {
    if (e.name == "b.html") {
      before = false;
      continue;
    }
    EXPECT_EQ(platform::pathExists(target.file(e.name)), before) << e.name;
  }
}
