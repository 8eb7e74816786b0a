/*
 * Checks how the deployment layout is derived from a build folder's path, where the per-user data
 * archives lie, and how the Czech string-table probe decides. Paths are written with Windows
 * separators and passed through nativePath, so the same cases run on each platform. The probe
 * cases are written to disk in a temporary folder.
 */
#include "layout.h"

#include <gtest/gtest.h>

#include "temp_folder.h"
#include "tree.h"

using vrelok::nativePath;

TEST(Layout, DerivedFromTheRunningBuild) {
  const std::string w = nativePath("C:\\Users\\user\\AppData\\Local\\Autodesk\\webdeploy\\production\\a1b2c3\\");
  vrelok::DeploymentLayout l = vrelok::layoutOf(w);
  EXPECT_EQ(l.deploymentFolder, w);
  EXPECT_EQ(l.productionFolder, nativePath("C:\\Users\\user\\AppData\\Local\\Autodesk\\webdeploy\\production\\"));
  EXPECT_EQ(l.buildName, "a1b2c3");
  EXPECT_EQ(l.stringTableFolder, w + "StringTable");
  EXPECT_EQ(l.camTranslationsFolder, w + nativePath("Applications\\CAM360\\Data\\Translations"));
  EXPECT_EQ(l.helpFolder, w + nativePath("NeuCAM\\UI\\NeuCAMUI\\Resources\\Help\\"));
  // A build path given without its trailing separator yields the same deploymentFolder as one
  // given with it.
  EXPECT_EQ(vrelok::layoutOf(w.substr(0, w.size() - 1)).deploymentFolder, w) << "the separator is added";
}

TEST(Layout, NoProductionFolderOutsideTheHostsBuilds) {
  // In each path the build's parent is not a folder named exactly production (another name, a
  // suffix, another case), or the build has no parent at all, and each must give an empty
  // productionFolder.
  for (const char* w : {"C:\\Tools\\a1b2c3\\", "C:\\production-old\\a1b2c3\\", "C:\\Production\\a1b2c3\\", "a1b2c3\\"})
    EXPECT_EQ(vrelok::layoutOf(nativePath(w)).productionFolder, "") << w;
}

TEST(Layout, ArchivesLieInTheProfileAndNeedOne) {
  vrelok::DataArchives a = vrelok::dataArchivesOf(nativePath("C:\\Users\\user"));
  EXPECT_EQ(a.ui, nativePath("C:\\Users\\user\\AppData\\Roaming\\Quorva\\quorvafu.zip"));
  EXPECT_EQ(a.cam, nativePath("C:\\Users\\user\\AppData\\Roaming\\Quorva\\quorvaca.zip"));
  EXPECT_EQ(a.help, nativePath("C:\\Users\\user\\AppData\\Roaming\\Quorva\\quorvahe.zip"));
  vrelok::DataArchives none = vrelok::dataArchivesOf("");
  EXPECT_EQ(none.ui + none.cam + none.help, "") << "never relative to a drive root";
}

TEST(Layout, ProbeFindsOnlyAnExactTopLevelCzechEntry) {
  struct Case {
    std::map<std::string, std::string> tree;
    int expected;
  };
  // The probe returns 0 when StringTable holds an entry named exactly cs-CZ, whether it is a
  // folder or a file. It returns -1 for another case, a suffix, an entry one level deeper or
  // another parent folder.
  const Case cases[] = {
      {{{"StringTable/cs-CZ/a.xml", "x"}}, 0},    {{{"StringTable/cs-CZ", "a file counts too"}}, 0},
      {{{"StringTable/cs-cz/a.xml", "x"}}, -1},   {{{"StringTable/cs-CZ.bak/a.xml", "x"}}, -1},
      {{{"StringTable/x/cs-CZ/a.xml", "x"}}, -1}, {{{"Other/cs-CZ/a.xml", "x"}}, -1},
  };
  for (const Case& c : cases) {
    TempFolder t;
    writeTree(t.path(), c.tree);
    EXPECT_EQ(vrelok::HasCzechStringTables(t.file("StringTable")), c.expected) << c.tree.begin()->first;
  }
}
