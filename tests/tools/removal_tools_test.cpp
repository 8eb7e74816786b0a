// The removal tools as a user's script meets them: run as processes on a
// profile with the localization installed, answers on standard input, output
// and exit codes as they are.
#include <gtest/gtest.h>

#include "codepage.h"
#include "fs.h"
#include "listing_denied.h"
#include "platform.h"
#include "process.h"
#include "temp_folder.h"
#include "tree.h"

using Tree = std::map<std::string, std::string>;

// On Windows Vrelokpurge is a 64-bit program and Vrelokstrip a 32-bit one; each
// Windows test build drives the one beside it. Natively both are there.
#if !defined(_WIN32) || defined(_WIN64)
#define HAVE_PURGE 1
#endif
#if !defined(_WIN32) || !defined(_WIN64)
#define HAVE_STRIP 1
#endif

namespace {

const char* const kProduction = "AppData/Local/Autodesk/webdeploy/production/";
const char* const kAddins = "AppData/Roaming/Autodesk/Autodesk Fusion 360/API/AddIns/";

// Czech items in several builds and at unusual depths, decoys beside them,
// and what the localization's installer left in the profile.
Tree installedProfile() {
  const std::string p = kProduction;
  const std::string a = kAddins;
  return {
      {p + "b1/StringTable/cs-CZ/Main.xml", "czech"},
      {p + "b1/Applications/CAM360/Data/Translations/czech_cz.xml", "czech"},
      {p + "b1/Applications/CAM360/Data/Translations/english.xml", "decoy"},
      {p + "b1/NeuCAM/UI/NeuCAMUI/Resources/Help/cz-html/index.html", "czech"},
      {p + "b1/NeuCAM/UI/NeuCAMUI/Resources/Help/cz-html.html", "czech"},
      {p + "b1/NeuCAM/UI/NeuCAMUI/Resources/Help/en-html.html", "decoy"},
      {p + "b2/deep/er/than/usual/cs-CZ/x.xml", "czech"},
      {p + "b2/StringTable/CS-CZ/Main.xml", "decoy: other case"},
      {p + "b2/StringTable/cs-CZ.old/Main.xml", "decoy: suffix"},
      {p + "b2/Other/Translations/readme.txt", "decoy: no Czech file here"},
      {p + "b2-copy/notes.txt", "decoy"},
      {"AppData/Roaming/Quorva/quorvafu.zip", "archive"},
      {a + "Vrelok/Vrelok.dll", "module"},
      {a + "Vrelok/Vrelok.manifest", "manifest"},
      {a + "Vrelok/version.txt", "1.5"},
      {a + "Vrelok/resources/Czech/16x16.png", "image"},
      {a + "Tondrel/Tondrel.dll", "module"},
      {a + "Tondrel/Tondrel.manifest", "manifest"},
      {a + "Tondrel/resources/Pruvodce/16x16.png", "image"},
      {a + "Other/Other.dll", "decoy: another add-in"},
      {"Documents/cs-CZ/letter.txt", "decoy: outside the host's folders"},
  };
}

Tree without(Tree t, const std::vector<std::string>& prefixes) {
  for (auto it = t.begin(); it != t.end();) {
    bool drop = false;
    for (const auto& p : prefixes) drop = drop || it->first.rfind(p, 0) == 0;
    it = drop ? t.erase(it) : std::next(it);
  }
  return t;
}

const std::vector<std::string> kCzechItems = {
    std::string(kProduction) + "b1/StringTable/cs-CZ/",
    std::string(kProduction) + "b1/Applications/CAM360/Data/Translations/czech_cz.xml",
    std::string(kProduction) + "b1/NeuCAM/UI/NeuCAMUI/Resources/Help/cz-html", std::string(kProduction) + "b2/deep/"};

std::string program(const char* name) {
#if defined(_WIN32)
  return platform::executableDirectory() + "/" + name + ".exe";
#else
  return platform::executableDirectory() + "/" + name;
#endif
}

// Console texts come out in Windows-1250 when redirected on Windows.
std::string asWritten(const std::string& utf8) {
#if defined(_WIN32)
  return platform::utf8ToCp1250(utf8);
#else
  return utf8;
#endif
}

class RemovalTools : public ::testing::Test {
 protected:
  // Not below the system's temporary folder: its path holds a "Temp" of its
  // own on Windows, and the tools take the first one for the user's.
  RemovalTools() : profile(platform::executableDirectory()) {}
  void SetUp() override { writeTree(profile.path(), installedProfile()); }

  // The user's environment: TMP inside the profile, as on Windows.
  std::map<std::string, std::string> userEnvironment() const {
    return {{"TMP", profile.file("AppData/Local/Temp")},
            {"USERPROFILE", profile.path()},
            {"LOCALAPPDATA", profile.file("AppData/Local")}};
  }
  platform::ProcessResult run(const char* name, const std::string& keys,
                              const std::map<std::string, std::string>& environment) {
    auto r = platform::runProcess(program(name), {}, environment, keys);
    EXPECT_TRUE(r) << "cannot start " << program(name);
    return r ? *r : platform::ProcessResult{};
  }
  platform::ProcessResult run(const char* name, const std::string& keys = "") {
    return run(name, keys, userEnvironment());
  }
  // The files below the profile (the empty folders a removal leaves do not count).
  Tree disk() const {
    Tree t = readTree(profile.path());
    for (auto it = t.begin(); it != t.end();) it = it->first.back() == '/' ? t.erase(it) : std::next(it);
    return t;
  }
  TempFolder profile;
};

const std::string kBanner =
    "**************************************************************\n"
    "**************************************************************\n"
    "*****                   Dorvane CZ                       *****\n"
    "*****  Kompletní odstranění češtiny pro Autodesk Fusion  *****\n"
    "*****                                                    *****\n"
    "*****  Pro potvrzení odstranění Češtiny stiskněte A[a]   *****\n"
    "*****  Pro zrušení odstranění Češtiny stiskněte N[n]     *****\n"
    "**************************************************************\n"
    "**************************************************************\n"
    "\n"
    "Zadejte odpověď: ";
const std::string kClose = "Okno uzavřete stiskem libovolné klávesy ...\n";

}  // namespace

#if HAVE_STRIP
TEST_F(RemovalTools, StripRemovesOnlyTheTranslationAndSaysHotovo) {
  auto r = run("Vrelokstrip");
  EXPECT_EQ(r.out, "Hotovo");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(disk(), without(installedProfile(), kCzechItems));
  auto again = run("Vrelokstrip");
  EXPECT_EQ(again.out, "Hotovo") << "nothing left to do is no failure";
  EXPECT_EQ(again.exitCode, 0);
}
#endif

#if HAVE_PURGE
TEST_F(RemovalTools, PurgeIgnoresOtherKeysAndCancelsOnN) {
  for (const char* keys : {"xq7 n", "N"}) {
    auto r = run("Vrelokpurge", std::string(keys) + "z");
    EXPECT_EQ(r.out, asWritten(kBanner + "N[n]\nVymazání Češtiny bylo zrušeno\n" + kClose)) << keys;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(disk(), installedProfile());
  }
}

TEST_F(RemovalTools, PurgeRemovesEverythingTheLocalizationPlacedAndNothingElse) {
  auto r = run("Vrelokpurge", "az");
  EXPECT_EQ(r.out, asWritten(kBanner + "A[a]\nVymázání bylo úspěšně dokončeno\n" + kClose));
  EXPECT_EQ(r.exitCode, 0);
  const std::string a = kAddins;
  Tree left = without(installedProfile(), kCzechItems);
  left = without(left, {"AppData/Roaming/Quorva/", a + "Vrelok/", a + "Tondrel/"});
  EXPECT_EQ(disk(), left);
  for (const std::string& folder : std::vector<std::string>{"AppData/Roaming/Quorva", a + "Vrelok", a + "Tondrel"})
    EXPECT_FALSE(platform::pathExists(profile.file(folder))) << folder;

  auto again = run("Vrelokpurge", "A ");
  EXPECT_EQ(again.out, r.out) << "a second run finds nothing and still succeeds";
  EXPECT_EQ(again.exitCode, 0);
}

TEST_F(RemovalTools, PurgeRemovesTheAddinsUnderEitherNameOfTheHostsFolder) {
  // Newer host installations keep their add-ins in "Autodesk Fusion"; this one
  // has ours there, an add-in of someone else's, and the host's own files.
  const std::string n = "AppData/Roaming/Autodesk/Autodesk Fusion/API/";
  const Tree theirs = {
      {n + "AddIns/Other/Other.dll", "decoy: another add-in"},
      {n + "AddIns/Vrelok2/Vrelok2.dll", "decoy: a name that starts like ours"},
      {n + "Scripts/Vrelok/Vrelok.py", "decoy: a script, not an add-in"},
      {n + "CPP/include/Core/CoreAll.h", "decoy: the host's SDK"},
  };
  Tree installed = theirs;
  for (const char* f : {"Vrelok/Vrelok.dll", "Vrelok/Vrelok.manifest", "Vrelok/version.txt",
                        "Vrelok/resources/Czech/16x16.png", "Tondrel/Tondrel.dll", "Tondrel/resources/Eshop/16x16.png"})
    installed[n + "AddIns/" + f] = "ours";
  writeTree(profile.path(), installed);

  auto r = run("Vrelokpurge", "a ");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  const std::string a = kAddins;
  Tree left = without(installedProfile(), kCzechItems);
  left = without(left, {"AppData/Roaming/Quorva/", a + "Vrelok/", a + "Tondrel/"});
  for (const auto& f : theirs) left.insert(f);
  EXPECT_EQ(disk(), left);
  EXPECT_FALSE(platform::pathExists(profile.file(n + "AddIns/Vrelok")));
  EXPECT_FALSE(platform::pathExists(profile.file(n + "AddIns/Tondrel")));
}

TEST_F(RemovalTools, PurgeWithoutAnAnswerDeletesNothing) {
  auto r = run("Vrelokpurge", "");
  EXPECT_EQ(r.out, asWritten(kBanner + "\nVymazání Češtiny bylo zrušeno\n" + kClose));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(disk(), installedProfile());
}

TEST_F(RemovalTools, PurgeWithoutAProfileFolderKeepsTheLocalizationFolders) {
  auto env = userEnvironment();
  env["USERPROFILE"] = "";
  auto r = run("Vrelokpurge", "a ", env);
  EXPECT_EQ(r.out, asWritten(kBanner +
                             "A[a]\nSložka uživatele (USERPROFILE) není nastavena, složky lokalizace nebyly "
                             "odstraněny\nVymazání nebylo úplně dokončeno\n" +
                             kClose));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(disk(), without(installedProfile(), kCzechItems)) << "the builds are still cleaned";
}
#endif

#if HAVE_STRIP
// Where the host's builds are: the local application-data folder, else TMP's
// folder when TMP ends in "Temp", else the profile's own.
TEST_F(RemovalTools, TheProductionFolderComesFromTheLocalFolderFirst) {
  struct Case {
    const char* what;
    const char* user;                                // the profile folder's name below the test's folder
    std::map<std::string, std::string> environment;  // "P" stands for the profile folder
    bool cleaned;
  };
  const Case cases[] = {
      {"LOCALAPPDATA", "user", {{"TMP", "P/AppData/Local/Temp"}, {"LOCALAPPDATA", "P/AppData/Local"}}, true},
      {"a profile named Tempel",
       "Tempel",
       {{"TMP", "P/AppData/Local/Temp"}, {"LOCALAPPDATA", "P/AppData/Local"}},
       true},
      {"TMP on another drive", "user", {{"TMP", "P/elsewhere/Temp"}, {"LOCALAPPDATA", "P/AppData/Local"}}, true},
      {"no LOCALAPPDATA: TMP ending in Temp", "Tempel", {{"TMP", "P/AppData/Local/Temp"}}, true},
      {"no LOCALAPPDATA: TMP ending in Temp and a separator", "user", {{"TMP", "P/AppData/Local/TEMP/"}}, true},
      {"no LOCALAPPDATA, TMP elsewhere: USERPROFILE", "user", {{"TMP", "P/tmp"}, {"USERPROFILE", "P"}}, true},
      {"no LOCALAPPDATA, no TMP: USERPROFILE", "Tempel", {{"USERPROFILE", "P"}}, true},
      {"nothing to go by", "user", {}, false},
      // Only TMP's last component is replaced: here the builds are not found.
      {"TMP with Temp twice", "user", {{"TMP", "P/AppData/Local/Temp/Temp"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string user = profile.file(c.user);
    writeTree(user, installedProfile());
    // TMP's own folder holds Czech items too: it is never walked itself.
    writeTree(user, {{"tmp/cs-CZ/x.xml", "in TMP"}});
    std::map<std::string, std::string> env = {{"TMP", ""}, {"LOCALAPPDATA", ""}, {"USERPROFILE", ""}};
    for (const auto& [name, value] : c.environment)
      env[name] = value.rfind("P", 0) == 0 ? user + value.substr(1) : value;
    auto r = run("Vrelokstrip", "", env);
    EXPECT_EQ(r.out, "Hotovo");
    EXPECT_EQ(r.exitCode, 0);
    Tree expected = c.cleaned ? without(installedProfile(), kCzechItems) : installedProfile();
    expected["tmp/cs-CZ/x.xml"] = "in TMP";
    Tree onDisk = readTree(user);
    for (auto it = onDisk.begin(); it != onDisk.end();) it = it->first.back() == '/' ? onDisk.erase(it) : std::next(it);
    EXPECT_EQ(onDisk, expected);
    platform::removeTree(user, nullptr, platform::ReadOnly::Delete);
  }
}
#endif

// Read-only Czech files came so from the archive: both tools remove them.
TEST_F(RemovalTools, ReadOnlyLocalizationFilesAreRemovedToo) {
  const std::string a = kAddins;
  const std::vector<std::string> readOnly = {std::string(kProduction) + "b1/StringTable/cs-CZ/Main.xml",
                                             "AppData/Roaming/Quorva/quorvafu.zip", a + "Vrelok/version.txt"};
  for (const std::string& file : readOnly)
    ASSERT_TRUE(platform::setAttributes(profile.file(file), platform::FileAttributes{true, false, false, true}))
        << file;
#if HAVE_STRIP
  auto strip = run("Vrelokstrip");
  EXPECT_EQ(strip.err, "");
  EXPECT_EQ(strip.out, "Hotovo");
  EXPECT_EQ(strip.exitCode, 0);
  EXPECT_EQ(disk(), without(installedProfile(), kCzechItems));
#endif
#if HAVE_PURGE
  auto purge = run("Vrelokpurge", "a ");
  EXPECT_EQ(purge.out, asWritten(kBanner + "A[a]\nVymázání bylo úspěšně dokončeno\n" + kClose));
  EXPECT_EQ(purge.exitCode, 0);
  for (const std::string& file : readOnly) EXPECT_FALSE(platform::pathExists(profile.file(file))) << file;
#endif
}

#if defined(_WIN32)
// A file in use cannot be deleted: the run says which and why, goes on with
// the rest, and fails.
TEST_F(RemovalTools, ALockedFileMakesTheRunFail) {
  const std::string lockedPath = profile.file(std::string(kProduction) + "b1/StringTable/cs-CZ/Main.xml");
  auto locked = platform::NewFile::create(lockedPath);
  ASSERT_TRUE(locked);
#if HAVE_STRIP
  auto strip = run("Vrelokstrip");
  EXPECT_EQ(strip.out, "");
  EXPECT_NE(strip.err.find(asWritten("Nelze odstranit: ")), std::string::npos) << strip.err;
  EXPECT_NE(strip.err.find("Main.xml ("), std::string::npos) << strip.err;
  EXPECT_EQ(strip.exitCode, 1);
  EXPECT_FALSE(platform::pathExists(profile.file(std::string(kProduction) + "b2/deep/er/than/usual/cs-CZ")))
      << "the rest still goes";
#endif
#if HAVE_PURGE
  auto purge = run("Vrelokpurge", "a ");
  EXPECT_NE(purge.out.find(asWritten("Nelze odstranit: ")), std::string::npos) << purge.out;
  EXPECT_NE(purge.out.find(asWritten("Vymazání nebylo úplně dokončeno\n") + asWritten(kClose)), std::string::npos);
  EXPECT_EQ(purge.exitCode, 1);
  EXPECT_FALSE(platform::pathExists(profile.file("AppData/Roaming/Quorva")));
#endif
}
#endif

// A folder the tools cannot list may hold Czech items: each tool names it with
// the system's reason, goes on with the rest and fails. (As root the folder is
// listed anyway; the test command runs this again without.) The profile lies
// in the system's temporary folder, which an unprivileged user may write;
// LOCALAPPDATA is set, so its own "Temp" is never taken for the user's.
TEST(RemovalToolsListing, AFolderThatCannotBeListedMakesTheRunFail) {
  TempFolder own;
  const std::map<std::string, std::string> environment = {
      {"TMP", own.file("AppData/Local/Temp")}, {"USERPROFILE", own.path()}, {"LOCALAPPDATA", own.file("AppData/Local")}};
  const std::string hidden = std::string(kProduction) + "b1/StringTable";
  const std::string stays = hidden + "/cs-CZ/Main.xml";
  const std::string goes = std::string(kProduction) + "b2/deep/er/than/usual/cs-CZ";
  const auto run = [&](const char* name, const std::string& keys) {
    writeTree(own.path(), installedProfile());
    ListingDenied denied(own.file(hidden));
    if (!denied.denied()) return std::optional<platform::ProcessResult>();
    auto r = platform::runProcess(program(name), {}, environment, keys);
    EXPECT_TRUE(r) << "cannot start " << program(name);
    return r;
  };
#if HAVE_STRIP
  {
    auto strip = run("Vrelokstrip", "");
    if (!strip) GTEST_SKIP() << "this user lists any folder (root)";
    EXPECT_EQ(strip->out, "");
    EXPECT_NE(strip->err.find("StringTable ("), std::string::npos) << strip->err;
    EXPECT_NE(strip->err.find(asWritten("Nelze projít složku: ")), std::string::npos) << strip->err;
    EXPECT_EQ(strip->exitCode, 1);
    EXPECT_TRUE(platform::pathExists(own.file(stays)));
    EXPECT_FALSE(platform::pathExists(own.file(goes))) << "the rest still goes";
  }
#endif
#if HAVE_PURGE
  {
    auto purge = run("Vrelokpurge", "a ");
    if (!purge) GTEST_SKIP() << "this user lists any folder (root)";
    EXPECT_NE(purge->out.find(asWritten("Nelze projít složku: ")), std::string::npos) << purge->out;
    EXPECT_NE(purge->out.find("StringTable ("), std::string::npos) << purge->out;
    EXPECT_NE(purge->out.find(asWritten("Vymazání nebylo úplně dokončeno\n") + asWritten(kClose)), std::string::npos)
        << purge->out;
    EXPECT_EQ(purge->exitCode, 1);
    EXPECT_TRUE(platform::pathExists(own.file(stays)));
    EXPECT_FALSE(platform::pathExists(own.file(goes))) << "the rest still goes";
    EXPECT_FALSE(platform::pathExists(own.file("AppData/Roaming/Quorva")));
  }
#endif
}
