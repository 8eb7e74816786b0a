/*
 * Exercises removeTranslationFiles, which walks a production folder of builds and deletes the
 * Czech translation items of every build except the one it is told to keep. Each test writes a
 * tree into a temporary folder with writeTree, runs the walk, and compares readTree's result with
 * the expected survivors. Problems reach the caller through a callback that receives a
 * RemovalFailure. Its return value tells the walk whether to go on, and the walk's own result is
 * false when it was told to stop.
 */
#include "removal_walk.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "listing_denied.h"
#include "temp_folder.h"
#include "tree.h"

using Tree = std::map<std::string, std::string>;

namespace {

// Two builds and the decoys a careless walk would take.
const Tree kProduction = {
    {"a1b2c3/StringTable/cs-CZ/strings.xml", "running"},
    {"a1b2c3-old/StringTable/cs-CZ/strings.xml", "named like the running build"},
    {"old/StringTable/cs-CZ/strings.xml", "czech"},
    {"old/StringTable/cs-CZ/deep/more.xml", "czech"},
    {"old2/StringTable/CS-CZ/strings.xml", "other case"},
    {"old/StringTable/cs-CZ.bak/strings.xml", "backup"},
    {"old/StringTable/en-US/strings.xml", "english"},
    {"old/Applications/CAM360/Data/Translations/czech_cz.xml", "czech"},
    {"old/Applications/CAM360/Data/Translations/english_us.xml", "english"},
    {"old/NeuCAM/UI/NeuCAMUI/Resources/Help/cz-html/page.html", "czech"},
    {"old/NeuCAM/UI/NeuCAMUI/Resources/Help/cz-html.html", "czech"},
    {"old/NeuCAM/UI/NeuCAMUI/Resources/Help/en-html/page.html", "english"},
    {"old/NeuCAM/UI/NeuCAMUI/Resources/Help/en-html.html", "english"},
    {"old/other/cs-CZ", "a file of that name goes too"},
};

// What the walk must leave when a1b2c3 is kept. English items, the cs-CZ.bak backup and the
// upper-case CS-CZ folder stay, because only exact names count. Czech string tables with their
// subfolders, czech_cz.xml and both cz-html forms go. old/other remains as an empty folder once
// its cs-CZ file is deleted.
const Tree kAfterWalkKeeping = {
    {"a1b2c3/StringTable/cs-CZ/strings.xml", "running"},
    {"a1b2c3-old/StringTable/cs-CZ/strings.xml", "named like the running build"},
    {"old2/StringTable/CS-CZ/strings.xml", "other case"},
    {"old/StringTable/cs-CZ.bak/strings.xml", "backup"},
    {"old/StringTable/en-US/strings.xml", "english"},
    {"old/Applications/CAM360/Data/Translations/english_us.xml", "english"},
    {"old/NeuCAM/UI/NeuCAMUI/Resources/Help/en-html/page.html", "english"},
    {"old/NeuCAM/UI/NeuCAMUI/Resources/Help/en-html.html", "english"},
    {"old/other/", ""},
};

// Callback for walks expected to meet no trouble. Any call records a test failure with the path
// and the system's reason, then returns true so the walk still finishes and the tree can be
// checked.
bool noFailure(const vrelok::RemovalFailure& f) {
  ADD_FAILURE() << "could not delete " << f.path << ": " << f.error.reason;
  return true;
}

}  // namespace

TEST(RemovalWalk, TakesOutTheCzechItemsOfOtherBuildsOnly) {
  TempFolder production;
  writeTree(production.path(), kProduction);
  EXPECT_TRUE(vrelok::removeTranslationFiles(production.path(), "a1b2c3", noFailure));
  EXPECT_EQ(readTree(production.path()), kAfterWalkKeeping);
}

// With an empty keep name and a trailing separator on the production path, even the running build
// and the like-named one lose their Czech tables, while the backup folder still survives.
TEST(RemovalWalk, WithoutAKeepNameEveryBuildIsCleaned) {
  TempFolder production;
  writeTree(production.path(), kProduction);
  EXPECT_TRUE(vrelok::removeTranslationFiles(production.path() + "/", "", noFailure));
  Tree after = readTree(production.path());
  EXPECT_EQ(after.count("a1b2c3/StringTable/cs-CZ/strings.xml"), 0u);
  EXPECT_EQ(after.count("a1b2c3-old/StringTable/cs-CZ/strings.xml"), 0u);
  EXPECT_EQ(after.count("old/StringTable/cs-CZ.bak/strings.xml"), 1u);
}

// A folder that cannot be listed may hold Czech items: it is a failure, named
// with the system's reason, and the walk goes on only when told to. (As root
// the folder is listed anyway; the test command runs this again without.)
TEST(RemovalWalk, AFolderThatCannotBeListedIsAFailure) {
  struct Case {
    const char* what;
    std::string denied;  // below the production folder; "" for the folder itself
    bool goOn;
  };
  const Case cases[] = {
      {"an old build's string tables, going on", "old/StringTable", true},
      {"an old build's string tables, stopping", "old/StringTable", false},
      {"the production folder itself", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder production;
    writeTree(production.path(), kProduction);
    const std::string folder = c.denied.empty() ? production.path() : production.file(c.denied);
    std::vector<vrelok::RemovalFailure> failures;
    bool walked = false;
    {
      // The denial lives only inside this block, so it has ended before readTree lists the tree
      // below.
      ListingDenied denied(folder);
      if (!denied.denied()) GTEST_SKIP() << "this user lists any folder (root)";
      walked = vrelok::removeTranslationFiles(production.path(), "a1b2c3", [&](const vrelok::RemovalFailure& f) {
        failures.push_back(f);
        return c.goOn;
      });
    }
    // The walk's result mirrors the callback's answer: true when told to go on, false when told to
    // stop. In each case exactly one failure names the unlistable folder.
    EXPECT_EQ(walked, c.goOn);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(std::filesystem::u8path(failures[0].path), std::filesystem::u8path(folder));
    EXPECT_TRUE(failures[0].notListed);
    EXPECT_NE(failures[0].error.reason, "");
    const Tree after = readTree(production.path());
    EXPECT_EQ(after.count("old/StringTable/cs-CZ/strings.xml"), 1u) << "not seen, not deleted";
    // Only when the walk goes on past a denied subfolder must the other Czech items of that old
    // build be gone; stopping, or a denied production folder, leaves this unchecked.
    if (!c.denied.empty() && c.goOn) {
      EXPECT_EQ(after.count("old/NeuCAM/UI/NeuCAMUI/Resources/Help/cz-html.html"), 0u) << "the rest still goes";
      EXPECT_EQ(after.count("old/Applications/CAM360/Data/Translations/czech_cz.xml"), 0u) << "the rest still goes";
    }
  }
}

// A production folder that does not exist and an empty path both count as a finished walk, and
// neither calls the callback.
TEST(RemovalWalk, AMissingProductionFolderIsNoFailure) {
  TempFolder t;
  EXPECT_TRUE(vrelok::removeTranslationFiles(t.file("missing"), "", noFailure));
  EXPECT_TRUE(vrelok::removeTranslationFiles("", "", noFailure));
}

#if !defined(_WIN32)
// Links are removed as links: the user's own files they point to stay.
TEST(RemovalWalk, NeverFollowsLinks) {
  TempFolder production, outside;
  writeTree(outside.path(), {{"cs-CZ/precious.xml", "mine"}, {"Translations/czech_cz.xml", "mine"}});
  writeTree(production.path(), {{"old/StringTable/en-US/a.xml", "x"}});
  namespace fs = std::filesystem;
  // One link points from inside an old build at the whole outside folder. The other replaces that
  // build's cs-CZ string table with a link to an outside cs-CZ folder.
  fs::create_directory_symlink(fs::u8path(outside.path()), fs::u8path(production.file("old/linked")));
  fs::create_directory_symlink(fs::u8path(outside.file("cs-CZ")), fs::u8path(production.file("old/StringTable/cs-CZ")));
  EXPECT_TRUE(vrelok::removeTranslationFiles(production.path(), "", noFailure));
  // Both outside files survive. The cs-CZ link itself is gone, old/linked is kept as a link, and
  // czech_cz.xml was not reached through it.
  EXPECT_EQ(readTree(outside.path()), (Tree{{"cs-CZ/precious.xml", "mine"}, {"Translations/czech_cz.xml", "mine"}}));
  EXPECT_FALSE(fs::exists(fs::symlink_status(fs::u8path(production.file("old/StringTable/cs-CZ")))));
  EXPECT_TRUE(fs::is_symlink(fs::u8path(production.file("old/linked"))));
}
#endif
