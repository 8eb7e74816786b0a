// The installation as the user meets it: the add-in in the simulated host, a
// user profile with the archives, the host's builds on disk.
#include <gtest/gtest.h>

#include <functional>

#include <Core/CoreAll.h>
#include "addin_fixture.h"
#include "error_log.h"
#include "fs.h"
#include "fusionsim/Simulator.h"
#include "listing_denied.h"
#include "pack.h"
#include "platform.h"
#include "tree.h"
#include "wrong_password.h"
#include "zip_entry.h"

using Tree = std::map<std::string, std::string>;
using adsk::core::Application;

namespace {

// Relative to a build folder's root; help() prefixes it so each test names help files the way the
// installation lays them out below a build.
const char* const kHelp = "NeuCAM/UI/NeuCAMUI/Resources/Help/";
const char* const kSuccess = "Instalace češtiny proběhla úspěšně. Nastavení se projeví po restartu Fusion.";
const char* const kNoData = "Zdrojová data nebyla nalezena. Použijte znovu instalační soubor.";

// For example, help("cz-html.html") gives "NeuCAM/UI/NeuCAMUI/Resources/Help/cz-html.html", a path
// readTree and writeTree take relative to a build folder.
std::string help(const std::string& rest) { return kHelp + rest; }

// The English help as the host ships it in every build.
Tree englishHelp() {
  // The English index sits beside its folder, pages nest one level deep, and the image lies in a
  // separate images folder; the installation's copy flattens the image into cz-html, as the
  // expected tree of the first test shows.
  return {{help("en-html.html"), "EN index"},
          {help("en-html/page1.html"), "EN page 1"},
          {help("en-html/sub/page2.html"), "EN page 2"},
          {help("images/img1.png"), "PNG"}};
}

// What an older build looks like after an earlier installation.
Tree czechOldBuild() {
  // Mixes the Czech items that installing into another build removes (cs-CZ tables, czech_cz.xml,
  // the cz-html help) with neighbours that only look alike and must survive (en-US, cs-CZ.bak,
  // english.xml), as the first test's oldAfter spells out.
  Tree t = englishHelp();
  t["StringTable/cs-CZ/strings.xml"] = "old czech";
  t["StringTable/en-US/strings.xml"] = "english";
  t["StringTable/cs-CZ.bak/strings.xml"] = "a backup of the user's";
  t["Applications/CAM360/Data/Translations/czech_cz.xml"] = "old czech";
  t["Applications/CAM360/Data/Translations/english.xml"] = "english";
  t[help("cz-html.html")] = "old czech";
  t[help("cz-html/page1.html")] = "old czech";
  return t;
}

// Each test starts with the add-in loaded but not yet run, a temporary profile holding
// production/a1b2c3 as the running build, an older Czech build beside it, and the current
// directory set to the running build.
class Install : public AddinTest {
 protected:
  Install() : AddinTest("Vrelok") {}

  void SetUp() override {
    AddinTest::SetUp();
    // Saved so TearDown can restore the process-wide variable; otherwise later tests in the same
    // process would see a profile folder that no longer exists.
    previousProfile_ = platform::environment("USERPROFILE");
    platform::setEnvironment("USERPROFILE", profile.path());
    // The installation treats the running build's siblings below this folder as the host's other
    // builds; a running build outside it has no siblings cleaned, as
    // OutsideTheHostsBuildsNoOtherFolderIsTouched shows.
    production = profile.file("AppData/Local/Autodesk/webdeploy/production");
    running = production + "/a1b2c3";
    writeTree(running, englishHelp());
    writeTree(production + "/old", czechOldBuild());
    // Its name starts with the running build's name, yet the first test expects its single file
    // untouched.
    writeTree(production + "/a1b2c3-old", {{"StringTable/cs-CZ/strings.xml", "kept: named like the running build"}});
    // The add-in takes the running build from the current directory: moving it elsewhere makes the
    // installation write there instead.
    ASSERT_TRUE(platform::setCurrentDirectory(running));
  }
  void TearDown() override {
    AddinTest::TearDown();
    platform::setEnvironment("USERPROFILE", previousProfile_);
  }

  // Archives are written under the temporary profile's AppData/Roaming/Quorva, encrypted with the
  // add-in's own password so they unpack; ASSERT inside this void helper stops only the helper,
  // and the test carries on with the recorded failure.
  void archive(const char* file, const std::vector<vrelok::PackEntry>& entries) {
    vrelok::PackOptions o;
    o.password = std::string(vrelok::kArchivePassword);
    std::string error;
    platform::makeDirectories(profile.file("AppData/Roaming/Quorva"));
    ASSERT_TRUE(vrelok::writeArchive(profile.file(std::string("AppData/Roaming/Quorva/") + file), entries, o, &error))
        << error;
  }
  static vrelok::PackEntry entry(const std::string& name, const std::string& data) {
    vrelok::PackEntry e;
    e.name = name;
    e.data = data;
    return e;
  }
  // The three archives feed three steps: quorvafu's cs-CZ entries land under StringTable,
  // quorvaca's file under Applications/CAM360/Data/Translations, and quorvahe's cz-html entries
  // below the help folder, on top of the English copy.
  void allArchives() {
    archive("quorvafu.zip", {entry("cs-CZ/strings.xml", "czech strings"), entry("cs-CZ/menu/main.xml", "czech menu")});
    archive("quorvaca.zip", {entry("czech_cz.xml", "czech CAM")});
    archive("quorvahe.zip", {entry("cz-html/page1.html", "CZ page 1"), entry("cz-html/only-czech.html", "CZ extra")});
  }
  // Messages as "title|text|buttons|icon".
  std::vector<std::string> messages() const {
    // Only message boxes are kept, so the comparisons ignore every other effect the simulator
    // records.
    std::vector<std::string> out;
    for (const auto& e : effectsOf("message box")) out.push_back(e);
    return out;
  }
  // The host stops and starts again (a fresh module in a fresh host) and goes online.
  void startAgainOnline() {
    // Stopped before it is released, as the host does; after fusionsim::reset, messages() holds
    // only what the new run shows, which callers rely on when they expect a single success line.
    addin->stop();
    addin.reset();
    fusionsim::reset();
    addin = fusionsim::LoadedAddin::load(addinFolder("Vrelok"), nullptr);
    // Callers wrap this helper in ASSERT_NO_FATAL_FAILURE, so a load or run that fails here also
    // ends the calling test.
    ASSERT_TRUE(addin);
    ASSERT_TRUE(addin->run());
    // Going online is what starts the automatic installation; pressing the button is the other way
    // in.
    fusionsim::reportOnline(true);
  }
  static std::string successLine() {
    // Matches the simulator's record of a message box in full, including the buttons, icon and the
    // answer given, so any change in title or flags fails the comparison.
    return std::string("message box: title \"Česká lokalizace\" text \"") + kSuccess + "\" buttons 0 icon 2 -> OK";
  }

  TempFolder profile;
  std::string production, running;

 private:
  std::string previousProfile_;
};

}  // namespace

TEST_F(Install, PressingTheButtonInstallsIntoTheRunningBuildAndCleansTheOthers) {
  // Run must come before press, since the button exists only once the add-in has run.
  allArchives();
  ASSERT_TRUE(addin->run());
  ASSERT_TRUE(fusionsim::press("czechLanguageAddIn"));

  // The English tree stays as it was; the Czech help is the English copy under cz-html with the
  // archive's pages laid over it, which is why page1 carries the archive's text while page2 keeps
  // the English one.
  Tree expected = englishHelp();
  expected["StringTable/cs-CZ/strings.xml"] = "czech strings";
  expected["StringTable/cs-CZ/menu/main.xml"] = "czech menu";
  expected["Applications/CAM360/Data/Translations/czech_cz.xml"] = "czech CAM";
  expected[help("cz-html.html")] = "EN index";
  expected[help("cz-html/page1.html")] = "CZ page 1";  // the archive wins over the copy
  expected[help("cz-html/sub/page2.html")] = "EN page 2";
  expected[help("cz-html/img1.png")] = "PNG";  // images go beside the pages
  expected[help("cz-html/only-czech.html")] = "CZ extra";
  // The error log is created in the running build even on success, left empty.
  expected["vrelok_error.log"] = "";
  EXPECT_EQ(readTree(running), expected);

  // Only the Czech items go from the other build; everything else in it, including the .bak table,
  // stays byte for byte.
  Tree oldAfter = englishHelp();
  oldAfter["StringTable/en-US/strings.xml"] = "english";
  oldAfter["StringTable/cs-CZ.bak/strings.xml"] = "a backup of the user's";
  oldAfter["Applications/CAM360/Data/Translations/english.xml"] = "english";
  EXPECT_EQ(readTree(production + "/old"), oldAfter);
  EXPECT_EQ(readTree(production + "/a1b2c3-old").size(), 1u);

  EXPECT_EQ(fusionsim::userLanguage(), 2);
  EXPECT_EQ(messages(), std::vector<std::string>{successLine()});
}

// Unlike the automatic run, a press does not check whether the build is already Czech: the
// hand-edited table is overwritten and a second success message appears.
TEST_F(Install, EveryPressInstallsAgain) {
  allArchives();
  ASSERT_TRUE(addin->run());
  ASSERT_TRUE(fusionsim::press("czechLanguageAddIn"));
  writeFile(running + "/StringTable/cs-CZ/strings.xml", "changed by hand");
  ASSERT_TRUE(fusionsim::press("czechLanguageAddIn"));
  EXPECT_EQ(readFile(running + "/StringTable/cs-CZ/strings.xml"), "czech strings");
  EXPECT_EQ(messages(), (std::vector<std::string>{successLine(), successLine()}));
}

TEST_F(Install, TheFirstOnlineReportInstallsIntoANewBuildOnce) {
  allArchives();
  ASSERT_TRUE(addin->run());
  // An offline report must start nothing; only the first report of being online does, and the
  // later offline-online pair must not install again, hence exactly one success line.
  fusionsim::reportOnline(false);
  EXPECT_TRUE(messages().empty()) << "offline reports start nothing";
  fusionsim::reportOnline(true);
  fusionsim::reportOnline(false);
  fusionsim::reportOnline(true);
  EXPECT_EQ(readFile(running + "/StringTable/cs-CZ/strings.xml"), "czech strings");
  // Cleaning the other builds is part of the automatic run too, not only of the press.
  EXPECT_FALSE(platform::pathExists(production + "/old/StringTable/cs-CZ"));
  EXPECT_EQ(messages(), std::vector<std::string>{successLine()});
}

// A cs-CZ strings.xml already present marks the running build as Czech, so the automatic run
// leaves it and all other builds unchanged.
TEST_F(Install, TheAutomaticRunLeavesACzechBuildAlone) {
  allArchives();
  writeFile(running + "/StringTable/cs-CZ/strings.xml", "already czech");
  const Tree before = readTree(production);
  ASSERT_TRUE(addin->run());
  fusionsim::reportOnline(true);
  Tree after = readTree(production);
  // The run creates the error log in the running build; it is dropped so the comparison covers
  // only the installation's own files.
  after.erase("a1b2c3/vrelok_error.log");
  EXPECT_EQ(after, before);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(fusionsim::userLanguage(), adsk::core::EnglishLanguage);
}

// What a killed installation leaves: its mark, part of the Czech tables and a
// temporary file. The next automatic run installs again and leaves neither.
TEST_F(Install, AnInterruptedInstallationIsFinishedByTheNextAutomaticRun) {
  allArchives();
  // The unfinished mark left in cs-CZ overrides the "already Czech" check of the previous test, so
  // the automatic run installs again; the leftover part file must be gone afterwards, which the
  // exact two-file tree below checks.
  writeTree(running + "/StringTable/cs-CZ",
            {{".vrelok-unfinished", ""}, {"strings.xml", "czech strings"}, {"menu/.vrelok-part", "czech m"}});
  ASSERT_TRUE(addin->run());
  fusionsim::reportOnline(true);
  EXPECT_EQ(readTree(running + "/StringTable"),
            (Tree{{"cs-CZ/strings.xml", "czech strings"}, {"cs-CZ/menu/main.xml", "czech menu"}}));
  EXPECT_EQ(messages(), std::vector<std::string>{successLine()});
  EXPECT_EQ(fusionsim::userLanguage(), 2);
}

TEST_F(Install, WithoutTheCamArchiveOnlyTheStringTablesAreInstalled) {
  archive("quorvafu.zip", {entry("cs-CZ/strings.xml", "czech strings")});
  archive("quorvahe.zip", {entry("cz-html/page1.html", "CZ page 1")});
  ASSERT_TRUE(addin->run());
  ASSERT_TRUE(fusionsim::press("czechLanguageAddIn"));
  EXPECT_EQ(readFile(running + "/StringTable/cs-CZ/strings.xml"), "czech strings");
  // With no CAM archive the CAM step writes nothing and the help copy is skipped as well, yet the
  // string tables, the language switch and the success message still happen; the old build's Czech
  // help is cleaned regardless.
  EXPECT_FALSE(platform::pathExists(running + "/Applications"));
  EXPECT_FALSE(platform::pathExists(running + "/" + help("cz-html")));
  EXPECT_FALSE(platform::pathExists(production + "/old/" + help("cz-html")));
  EXPECT_EQ(fusionsim::userLanguage(), 2);
  EXPECT_EQ(messages(), std::vector<std::string>{successLine()});
}

TEST_F(Install, WithoutTheHelpArchiveTheHelpIsTheEnglishCopy) {
  archive("quorvafu.zip", {entry("cs-CZ/strings.xml", "czech strings")});
  archive("quorvaca.zip", {entry("czech_cz.xml", "czech CAM")});
  ASSERT_TRUE(addin->run());
  ASSERT_TRUE(fusionsim::press("czechLanguageAddIn"));
  // Without quorvahe the cz-html folder holds just the copied English pages and the flattened
  // image.
  Tree czechHelp = readTree(running + "/" + help("cz-html"));
  EXPECT_EQ(czechHelp, (Tree{{"page1.html", "EN page 1"}, {"sub/page2.html", "EN page 2"}, {"img1.png", "PNG"}}));
  EXPECT_EQ(messages(), std::vector<std::string>{successLine()});
}

TEST_F(Install, WithoutTheStringTablesArchiveNothingChanges) {
  archive("quorvaca.zip", {entry("czech_cz.xml", "czech CAM")});
  // The same outcome whether the string-tables archive is absent or USERPROFILE is empty so no
  // archive folder can be found at all.
  for (bool profileSet : {true, false}) {
    SCOPED_TRACE(profileSet ? "archive missing" : "USERPROFILE unset");
    // Set only for the second pass, after the first pass has run with the profile in place.
    if (!profileSet) platform::setEnvironment("USERPROFILE", "");
    fusionsim::clearEffects();
    const Tree before = readTree(production);
    // Each pass loads its own add-in, stopped and reset at the end of the loop so the next pass
    // starts from a fresh host.
    addin = fusionsim::LoadedAddin::load(addinFolder("Vrelok"), nullptr);
    ASSERT_TRUE(addin->run());
    ASSERT_TRUE(fusionsim::press("czechLanguageAddIn"));
    Tree after = readTree(production);
    // The log is dropped from both trees: the first pass creates it, so it is already in the
    // second pass's before.
    after.erase("a1b2c3/vrelok_error.log");
    Tree beforeNoLog = before;
    beforeNoLog.erase("a1b2c3/vrelok_error.log");
    EXPECT_EQ(after, beforeNoLog);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string("message box: title \"Česká lokalizace\" text \"") +
                                                   kNoData + "\" buttons 0 icon 2 -> OK"});
    EXPECT_EQ(fusionsim::userLanguage(), adsk::core::EnglishLanguage);
    addin->stop();
    addin.reset();
    fusionsim::reset();
  }
}

// Runs from a folder outside production that is named like the running build: it receives the
// installation, while its neighbour and the builds under production stay as they were.
TEST_F(Install, OutsideTheHostsBuildsNoOtherFolderIsTouched) {
  allArchives();
  const std::string elsewhere = profile.file("Tools/a1b2c3");
  writeTree(elsewhere, englishHelp());
  writeTree(profile.file("Tools/neighbour"), czechOldBuild());
  ASSERT_TRUE(platform::setCurrentDirectory(elsewhere));
  ASSERT_TRUE(addin->run());
  ASSERT_TRUE(fusionsim::press("czechLanguageAddIn"));
  EXPECT_EQ(readFile(elsewhere + "/StringTable/cs-CZ/strings.xml"), "czech strings");
  EXPECT_EQ(readTree(profile.file("Tools/neighbour")), czechOldBuild());
  EXPECT_EQ(readFile(production + "/old/StringTable/cs-CZ/strings.xml"), "old czech");
  EXPECT_EQ(messages(), std::vector<std::string>{successLine()});
}

// Gives an entry of the archive another compression method, in both headers:
// to the unpacking it is then an entry of, say, bzip2 (12) or LZMA (14).
void setMethod(const std::string& archive, const std::string& name, uint16_t method) {
  // Edits the raw ZIP bytes in memory and writes them back only when the named entry is found.
  std::string b = readFile(archive);
  // Little-endian reads as ZIP stores them; for example the bytes 0x0e 0x00 read as 14.
  auto get16 = [&](size_t at) {
    return static_cast<size_t>(static_cast<unsigned char>(b.at(at)) | static_cast<unsigned char>(b.at(at + 1)) << 8);
  };
  auto get32 = [&](size_t at) { return get16(at) | get16(at + 2) << 16; };
  auto put16 = [&](size_t at) {
    b.at(at) = static_cast<char>(method & 0xff);
    b.at(at + 1) = static_cast<char>(method >> 8);
  };
  // The end-of-central-directory record closes the archive, so the last occurrence of its
  // signature is searched for.
  const size_t end = b.rfind(std::string("PK\x05\x06", 4));
  ASSERT_NE(end, std::string::npos);
  // Offset 16 of that record holds where the central directory starts, offset 10 the total number
  // of entries.
  size_t at = get32(end + 16);
  for (size_t i = 0, n = get16(end + 10); i < n; ++i) {
    // In a central header the name starts at 46, with its length at 28.
    if (b.substr(at + 46, get16(at + 28)) == name) {
      // Offset 10 of the central header is the method; offset 42 gives where the entry's local
      // header starts, whose method lies at offset 8, so both headers agree.
      put16(at + 10);
      put16(get32(at + 42) + 8);
      writeFile(archive, b);
      return;
    }
    // Each central header is 46 bytes plus its name, extra field and comment, whose lengths sit at
    // 28, 30 and 32.
    at += 46 + get16(at + 28) + get16(at + 30) + get16(at + 32);
  }
  // Reached only when no entry matches, which fails the calling test.
  FAIL() << name << " is not in " << archive;
}

// A message of the installation's failure: the archive, then what failed.
bool isUnpackFailure(const std::string& line, const std::string& archive, const std::string& what) {
  // The recorded message keeps CR LF as the escaped text \r\n, so the search uses escaped
  // backslashes; the archive's name and the detail each follow such a break.
  return line.find("text \"Instalaci nelze dokončit. Nepodařilo se rozbalit:\\r\\n") != std::string::npos &&
         line.find(archive + "\\r\\n" + what + "\" buttons 0 icon 2") != std::string::npos;
}

// String tables that cannot be unpacked install nothing: no cleaning, no
// language, no success, and the next automatic start tries again.
TEST_F(Install, StringTablesThatCannotBeUnpackedChangeNothingAndAreTriedAgain) {
  struct Case {
    const char* what;
    std::function<void()> makeArchive;
    const char* detail;
  };
  // Each case replaces only this archive; the CAM and help archives from allArchives stay valid.
  const std::string fu = profile.file("AppData/Roaming/Quorva/quorvafu.zip");
  const Case cases[] = {
      {"not a ZIP file", [&] { writeFile(fu, "not an archive"); }, "Archiv nelze otevřít nebo to není archiv ZIP."},
      // minizip does not open an archive without entries.
      {"no entry", [&] { archive("quorvafu.zip", {}); }, "Archiv nelze otevřít nebo to není archiv ZIP."},
      {"only entries left out", [&] { archive("quorvafu.zip", {entry("cs-CZ/README", "no dot")}); },
       "Archiv neobsahuje žádný soubor k rozbalení."},
      {"a wrong password",
       [&] { ASSERT_TRUE(packWithWrongPassword(fu, {entry("cs-CZ/strings.xml", "czech strings")})); },
       "cs-CZ/strings.xml Chybné heslo."},
      {"damaged data",
       [&] {
         vrelok::PackOptions stored;
         // Neither deflated nor given a password, the entry's bytes appear in the file as written,
         // so find locates them and one changed byte breaks the stored checksum.
         stored.deflate = false;
         ASSERT_TRUE(vrelok::writeArchive(fu, {entry("cs-CZ/strings.xml", "czech strings")}, stored, nullptr));
         std::string bytes = readFile(fu);
         bytes[bytes.find("czech strings")] = 'X';
         writeFile(fu, bytes);
       },
       "cs-CZ/strings.xml Nesouhlasí kontrolní součet."},
      {"an LZMA entry beside a deflated one",
       [&] {
         // The deflated menu entry comes first, so the failure is met only at the second entry.
         archive("quorvafu.zip", {entry("cs-CZ/menu/main.xml", "czech menu"), entry("cs-CZ/strings.xml", "czech strings")});
         setMethod(fu, "cs-CZ/strings.xml", 14);
       },
       "cs-CZ/strings.xml Nepodporovaná metoda komprese."},
  };
  // Written once before the loop; each case then breaks quorvafu alone, and the end of each case
  // restores it.
  allArchives();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The host stops an add-in before it unloads it.
    addin->stop();
    addin.reset();
    fusionsim::reset();
    // Built while the add-in is unloaded, before the fresh load and the online report that start
    // the automatic run.
    c.makeArchive();
    const Tree oldBefore = readTree(production + "/old");
    addin = fusionsim::LoadedAddin::load(addinFolder("Vrelok"), nullptr);
    ASSERT_TRUE(addin->run());
    fusionsim::reportOnline(true);

    auto shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(isUnpackFailure(shown[0], "quorvafu.zip", c.detail)) << shown[0];
    EXPECT_EQ(readTree(production + "/old"), oldBefore) << "nothing is cleaned";
    EXPECT_EQ(fusionsim::userLanguage(), adsk::core::EnglishLanguage);
    // Failing string tables leave the running build without the table, which keeps it looking not
    // yet Czech so the next start retries.
    EXPECT_FALSE(platform::pathExists(running + "/StringTable/cs-CZ/strings.xml"));

    // The next start, with the archive put right, installs whole.
    allArchives();
    ASSERT_NO_FATAL_FAILURE(startAgainOnline());
    EXPECT_EQ(messages(), std::vector<std::string>{successLine()});
    EXPECT_EQ(readTree(running + "/StringTable"),
              (Tree{{"cs-CZ/strings.xml", "czech strings"}, {"cs-CZ/menu/main.xml", "czech menu"}}));
    EXPECT_EQ(fusionsim::userLanguage(), adsk::core::CzechLanguage);

    // Back to a build without the translation, with the old build Czech again.
    platform::removeTree(running + "/StringTable", nullptr);
    writeTree(production + "/old", czechOldBuild());
    fusionsim::reset();
    Application::get()->preferences()->generalPreferences()->userLanguage(adsk::core::EnglishLanguage);
  }
}

// A CAM archive that cannot be unpacked, or that writes no file, ends the
// installation after the steps done so far, without the success message; the
// next start does it all again.
TEST_F(Install, ACamArchiveThatCannotBeUnpackedEndsTheInstallationThere) {
  struct Case {
    const char* what;
    std::function<void()> makeArchive;
    const char* detail;
  };
  const std::string ca = profile.file("AppData/Roaming/Quorva/quorvaca.zip");
  // Each case leaves the string-table and help archives valid, so only the CAM step can fail.
  const Case cases[] = {
      {"a wrong password", [&] { ASSERT_TRUE(packWithWrongPassword(ca, {entry("czech_cz.xml", "czech CAM")})); },
       "czech_cz.xml Chybné heslo."},
      {"a bzip2 entry",
       [&] {
         archive("quorvaca.zip", {entry("czech_cz.xml", "czech CAM")});
         setMethod(ca, "czech_cz.xml", 12);
       },
       "czech_cz.xml Nepodporovaná metoda komprese."},
      {"no file to write", [&] { archive("quorvaca.zip", {entry("README", "no dot")}); },
       "Archiv neobsahuje žádný soubor k rozbalení."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A host that has never had the translation, started afresh.
    addin->stop();
    addin.reset();
    fusionsim::reset();
    Application::get()->preferences()->generalPreferences()->userLanguage(adsk::core::EnglishLanguage);
    for (const std::string& made : {std::string("StringTable"), std::string("Applications"), help("cz-html")})
      ASSERT_TRUE(platform::removeTree(running + "/" + made, nullptr));
    ASSERT_TRUE(platform::removeItem(running + "/" + help("cz-html.html")));
    writeTree(production + "/old", czechOldBuild());
    allArchives();
    // Runs after allArchives so the broken CAM archive replaces the valid one just written.
    c.makeArchive();
    addin = fusionsim::LoadedAddin::load(addinFolder("Vrelok"), nullptr);
    ASSERT_TRUE(addin->run());
    fusionsim::reportOnline(true);

    auto shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(isUnpackFailure(shown[0], "quorvaca.zip", c.detail)) << shown[0];
    // The steps before CAM have run: the string tables are in place and the old build is already
    // cleaned.
    EXPECT_EQ(readFile(running + "/StringTable/cs-CZ/strings.xml"), "czech strings");
    EXPECT_FALSE(platform::pathExists(production + "/old/StringTable/cs-CZ")) << "done before the CAM step";
    EXPECT_FALSE(platform::pathExists(running + "/Applications/CAM360/Data/Translations/czech_cz.xml"));
    // Nothing after the CAM step runs, so the help copy is missing.
    EXPECT_FALSE(platform::pathExists(running + "/" + help("cz-html"))) << "the help comes after the CAM step";

    allArchives();
    ASSERT_NO_FATAL_FAILURE(startAgainOnline());
    EXPECT_EQ(messages(), std::vector<std::string>{successLine()});
    EXPECT_EQ(readFile(running + "/Applications/CAM360/Data/Translations/czech_cz.xml"), "czech CAM");
    // The unfinished mark left by the failed run is removed once an installation completes.
    EXPECT_FALSE(platform::pathExists(running + "/StringTable/cs-CZ/.vrelok-unfinished"));
  }
}

// The read-only attribute of a Czech file came from the archive: the next
// build's installation still cleans it out of the old one.
TEST_F(Install, ReadOnlyCzechFilesInAnOldBuildAreCleanedToo) {
  allArchives();
  // Read-only on the old build's Czech files must not keep the clean-up from removing them.
  ASSERT_TRUE(platform::setAttributes(production + "/old/StringTable/cs-CZ/strings.xml",
                                      platform::FileAttributes{true, false, false, true}));
  ASSERT_TRUE(platform::setAttributes(production + "/old/" + help("cz-html.html"),
                                      platform::FileAttributes{true, false, false, true}));
  ASSERT_TRUE(addin->run());
  fusionsim::reportOnline(true);
  EXPECT_EQ(messages(), std::vector<std::string>{successLine()});
  EXPECT_FALSE(platform::pathExists(production + "/old/StringTable/cs-CZ"));
  EXPECT_FALSE(platform::pathExists(production + "/old/" + help("cz-html.html")));
}

// A help file that cannot be copied (a folder stands in its place) ends the
// installation at that file, named with the system's reason: nothing after it
// runs, no success, and the next automatic start installs again.
TEST_F(Install, AHelpFileThatCannotBeCopiedEndsTheInstallationThere) {
  struct Case {
    const char* what;
    // A non-empty folder placed where the copy would create a file makes that one file fail.
    std::string inTheWay;   // below the help folder: a folder where the file goes
    std::string copied;     // below the help folder: copied before the failing file
    std::string notCopied;  // and after it
  };
  // Together the cases show the order of the copy: the index first, then the pages with their
  // subfolders, then the images.
  const Case cases[] = {
      {"the index", "cz-html.html", "", "cz-html/page1.html"},
      {"a page in a subfolder", "cz-html/sub/page2.html", "", "cz-html/img1.png"},
      {"an image", "cz-html/img1.png", "cz-html/sub/page2.html", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    addin->stop();
    addin.reset();
    fusionsim::reset();
    // The running build is rebuilt from the English help only, so nothing from the previous case's
    // restart remains.
    platform::removeTree(running, nullptr);
    writeTree(running, englishHelp());
    ASSERT_TRUE(platform::setCurrentDirectory(running));
    allArchives();
    const std::string stale = running + "/" + help(c.inTheWay);
    // The file inside keeps the folder non-empty; it must survive, as the copy never removes what
    // stands in its way.
    writeFile(stale + "/inside.txt", "kept");
    addin = fusionsim::LoadedAddin::load(addinFolder("Vrelok"), nullptr);
    ASSERT_TRUE(addin->run());
    fusionsim::reportOnline(true);

    auto shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    // Only the last path component is looked for, since the message names the file by a path not
    // checked here.
    const std::string name = c.inTheWay.substr(c.inTheWay.rfind('/') + 1);
    const std::string head = "text \"Instalaci nelze dokončit. Nepodařilo se zkopírovat:\\r\\n";
    const auto at = shown[0].find(name + "\\r\\n");
    EXPECT_NE(shown[0].find(head), std::string::npos) << shown[0];
    ASSERT_NE(at, std::string::npos) << shown[0];
    // Skips the name and the four characters of the escaped \r\n; for "img1.png" that is at plus
    // 12. A quote there would mean the message ends with no system reason.
    EXPECT_NE(shown[0].substr(at + name.size() + 4, 1), "\"") << "the system's reason follows: " << shown[0];
    EXPECT_NE(shown[0].find("buttons 0 icon 2"), std::string::npos) << shown[0];
    EXPECT_EQ(readFile(stale + "/inside.txt"), "kept");
    if (!c.copied.empty()) {
      EXPECT_EQ(readFile(running + "/" + help(c.copied)), "EN page 2");
    }
    if (!c.notCopied.empty()) {
      EXPECT_FALSE(platform::pathExists(running + "/" + help(c.notCopied)));
    }
    EXPECT_FALSE(platform::pathExists(running + "/" + help("cz-html/only-czech.html")))
        << "the help archive comes after";
    // The unfinished mark stays in cs-CZ, so the next start installs again even though the string
    // tables are present.
    EXPECT_TRUE(platform::pathExists(running + "/StringTable/cs-CZ/.vrelok-unfinished"));

    // Removing the obstacle is what lets the restart copy the whole help.
    ASSERT_TRUE(platform::removeTree(stale, nullptr));
    ASSERT_NO_FATAL_FAILURE(startAgainOnline());
    EXPECT_EQ(messages(), std::vector<std::string>{successLine()});
    EXPECT_EQ(readFile(running + "/" + help("cz-html.html")), "EN index");
    EXPECT_EQ(readFile(running + "/" + help("cz-html/only-czech.html")), "CZ extra");
  }
}

// Czech files made read-only by an earlier installation (the archives' own
// attribute, or copies of read-only English help files) do not keep a newer
// version out: each installation replaces them and succeeds. The English help
// keeps its attribute and content. (As root under Wine read-only files are
// writable all the same; the test command runs this again as an unprivileged
// user.)
TEST_F(Install, ANewerVersionReplacesReadOnlyCzechFiles) {
  // Sets the entry's external attributes to the value the test treats as read-only.
  auto readOnly = [](vrelok::PackEntry e) {
    e.externalAttributes = 0x21;
    return e;
  };
  const std::string englishPage = running + "/" + help("en-html/page1.html");
  const std::string czechPage = running + "/" + help("cz-html/page1.html");
  const std::string czechIndex = running + "/" + help("cz-html.html");
  ASSERT_TRUE(platform::setReadOnly(englishPage, true));
  ASSERT_TRUE(addin->run());
  // A second version must install over everything the first one left read-only.
  for (const std::string version : {"1", "2"}) {
    SCOPED_TRACE("version " + version);
    archive("quorvafu.zip", {readOnly(entry("cs-CZ/strings.xml", "czech strings " + version))});
    archive("quorvaca.zip", {readOnly(entry("czech_cz.xml", "czech CAM " + version))});
    archive("quorvahe.zip", {readOnly(entry("cz-html/only-czech.html", "CZ extra " + version))});
    // As copies of read-only English files are on Windows.
    if (platform::pathExists(czechPage)) {
      ASSERT_TRUE(platform::setReadOnly(czechPage, true));
      ASSERT_TRUE(platform::setReadOnly(czechIndex, true));
    }
    ASSERT_TRUE(fusionsim::press("czechLanguageAddIn"));
    EXPECT_EQ(messages().back(), successLine());
    EXPECT_EQ(readFile(running + "/StringTable/cs-CZ/strings.xml"), "czech strings " + version);
    EXPECT_EQ(readFile(running + "/Applications/CAM360/Data/Translations/czech_cz.xml"), "czech CAM " + version);
    EXPECT_EQ(readFile(running + "/" + help("cz-html/only-czech.html")), "CZ extra " + version);
    // The help archive carries no page1, so it stays the English copy of the read-only English
    // page, rewritten each round.
    EXPECT_EQ(readFile(czechPage), "EN page 1");
    // The archive's attribute is carried over to the unpacked file, and the next round replaces it
    // anyway.
    EXPECT_TRUE(platform::isReadOnly(running + "/StringTable/cs-CZ/strings.xml")) << "the archive's attribute";
  }
  EXPECT_EQ(messages().size(), 2u);
  EXPECT_EQ(readFile(englishPage), "EN page 1");
  EXPECT_TRUE(platform::isReadOnly(englishPage));
  // Clears the attribute on every file this test made read-only before the profile's temporary
  // folder is removed.
  for (const std::string& item :
       {running + "/StringTable/cs-CZ/strings.xml", running + "/Applications/CAM360/Data/Translations/czech_cz.xml",
        running + "/" + help("cz-html/only-czech.html"), czechPage, czechIndex, englishPage})
    platform::setReadOnly(item, false);
}

// An old build whose string tables cannot be listed may keep Czech items: the
// installation stops at the walk with the folder and the system's reason, and
// the language stays. (As root the folder is listed anyway; the test command
// runs this again without.)
TEST_F(Install, AnOldBuildThatCannotBeListedStopsTheInstallation) {
  allArchives();
  ASSERT_TRUE(addin->run());
  {
    // The denial lasts only for this block: listing is allowed again before the file is read back
    // below.
    ListingDenied denied(production + "/old/StringTable");
    if (!denied.denied()) GTEST_SKIP() << "this user lists any folder (root)";
    ASSERT_TRUE(fusionsim::press("czechLanguageAddIn"));
  }
  auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("text \"Instalaci nelze dokončit. Nepodařilo se projít složku:\\r\\n"), std::string::npos)
      << shown[0];
  const auto at = shown[0].find("StringTable\\r\\n");
  ASSERT_NE(at, std::string::npos) << shown[0];
  // 15 is the length of "StringTable" (11) plus the escaped \r\n (4); a quote there would mean no
  // reason follows.
  EXPECT_NE(shown[0].substr(at + 15, 1), "\"") << "the system's reason follows: " << shown[0];
  EXPECT_NE(shown[0].find("buttons 0 icon 2"), std::string::npos) << shown[0];
  EXPECT_EQ(readFile(production + "/old/StringTable/cs-CZ/strings.xml"), "old czech");
  // The walk over the old builds comes before the language switch, so a failed walk leaves the
  // language as it was.
  EXPECT_EQ(fusionsim::userLanguage(), adsk::core::EnglishLanguage) << "the steps after the walk do not run";
  EXPECT_EQ(fusionsim::escapedExceptionCount(), 0);
}

#if defined(_WIN32)
// A file held open without sharing cannot be deleted: the installation stops
// there and says which file and why, instead of an exception in the host.
TEST_F(Install, ALockedFileInAnOldBuildStopsTheInstallation) {
  allArchives();
  // The file stays held by locked until the end of the test, through the whole installation.
  auto locked = platform::NewFile::create(production + "/old/StringTable/cs-CZ/strings.xml");
  ASSERT_TRUE(locked);
  ASSERT_TRUE(addin->run());
  ASSERT_TRUE(fusionsim::press("czechLanguageAddIn"));
  auto shown = messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Instalaci nelze dokončit. Nepodařilo se odstranit:\\r\\n"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("strings.xml\\r\\n"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("buttons 0 icon 2"), std::string::npos) << shown[0];
  EXPECT_EQ(fusionsim::userLanguage(), adsk::core::EnglishLanguage) << "the steps after the walk do not run";
  EXPECT_EQ(fusionsim::escapedExceptionCount(), 0);
}
#endif

namespace {

// A host that refuses the language switch, or the preferences themselves, late
// in an installation: the string tables are unpacked and the old builds
// cleaned by then.
struct Refusal {
  const char* handler;  // "press" or "online"
  const char* fault;
  const char* shown;   // the message box's text
  // Whether the error log must contain an exception caught in the installation.
  bool exceptionLogged;
};

const char* const kUnexpected =
    "Instalaci nelze dokončit. Nastala neočekávaná chyba, její popis je v souboru vrelok_error.log.";
// The \r\n is written escaped, as the recorded message box text shows it; the English sentence
// after it is the host's refusal as the simulator reports it.
const char* const kLanguageRefused =
    "Instalaci nelze dokončit. Fusion odmítl přepnout jazyk na češtinu.\\r\\nThe preference userLanguage could "
    "not be written.";

// Three faults at each of the two ways in: faults on the objects that lead to the preference give
// the unexpected-error message and a logged exception, while a refused userLanguage write gives
// its own message and no exception entry.
const Refusal kRefusals[] = {
    {"press", "Application.preferences", kUnexpected, true},
    {"press", "Preferences.generalPreferences", kUnexpected, true},
    {"press", "GeneralPreferences.userLanguage", kLanguageRefused, false},
    {"online", "Application.preferences", kUnexpected, true},
    {"online", "Preferences.generalPreferences", kUnexpected, true},
    {"online", "GeneralPreferences.userLanguage", kLanguageRefused, false},
};

// gtest calls this to print a parameter, which keeps failure output readable instead of a byte
// dump of the struct.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.handler << ", " << r.fault << " refused"; }

class InstallRefused : public Install, public ::testing::WithParamInterface<Refusal> {};

// gtest test names take only letters, digits and underscores, so dots become underscores; for
// example "press" and "Application.preferences" give press_Application_preferences.
std::string refusalName(const ::testing::TestParamInfo<Refusal>& info) {
  std::string name = std::string(info.param.handler) + "_" + info.param.fault;
  for (char& c : name)
    if (c == '.') c = '_';
  return name;
}

}  // namespace

// The failure reaches the user as the installation's failure message, never
// the host as an exception; the unfinished mark makes the next start finish it.
TEST_P(InstallRefused, EndsWithTheFailureMessageAndIsDoneAgainByTheNextStart) {
  const Refusal& r = GetParam();
  allArchives();
  ASSERT_TRUE(addin->run());
  // Armed after run, so loading and starting the add-in are not affected and the fault strikes
  // during the installation.
  fusionsim::fail(r.fault);
  if (std::string(r.handler) == "press")
    EXPECT_TRUE(fusionsim::press("czechLanguageAddIn"));
  else
    fusionsim::reportOnline(true);

  // No exception may reach the host; each refusal ends as a message box.
  EXPECT_EQ(fusionsim::escapedExceptionCount(), 0);
  ASSERT_EQ(messageTexts(), std::vector<std::string>{r.shown});
  EXPECT_NE(messages()[0].find("buttons 0 icon 2"), std::string::npos) << messages()[0];
  EXPECT_EQ(fusionsim::userLanguage(), adsk::core::EnglishLanguage);
  EXPECT_EQ(readFile(running + "/StringTable/cs-CZ/strings.xml"), "czech strings");
  // The mark stays because the installation never finished; it is what lets the next automatic
  // start install again over the already present tables.
  EXPECT_TRUE(platform::pathExists(running + "/StringTable/cs-CZ/.vrelok-unfinished"));
  EXPECT_FALSE(platform::pathExists(running + "/" + help("cz-html"))) << "nothing after the switch runs";
  bool logged = false;
  // An exception counts only when its log line starts with "exception: " and says it was caught in
  // the installation.
  for (const std::string& line : errorMessages(readFile(running + "/vrelok_error.log")))
    logged = logged || (line.rfind("exception: ", 0) == 0 &&
                        line.find(", caught in the installation") != std::string::npos);
  EXPECT_EQ(logged, r.exceptionLogged);

  // The restart's reset lifts the fault, as the success expected next requires, and the mark makes
  // the automatic run install again.
  ASSERT_NO_FATAL_FAILURE(startAgainOnline());
  EXPECT_EQ(messages(), std::vector<std::string>{successLine()});
  EXPECT_EQ(fusionsim::userLanguage(), adsk::core::CzechLanguage);
  EXPECT_FALSE(platform::pathExists(running + "/StringTable/cs-CZ/.vrelok-unfinished"));
}

// Runs the single test above once per Refusal, named by refusalName.
INSTANTIATE_TEST_SUITE_P(HandlerAndFault, InstallRefused, ::testing::ValuesIn(kRefusals), refusalName);
