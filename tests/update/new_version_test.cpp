// The version check and the new-version button, as the user meets them: the
// add-in in the simulated host, "version.txt" beside it, the services stood in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <Core/CoreAll.h>
#include "addin_loader.h"
#include "error_log.h"
#include "fs.h"
#include "fusionsim/Simulator.h"
#include "platform.h"
#include "standin.h"
#include "temp_folder.h"
#include "tree.h"

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

namespace {

// Every message box the add-in shows in these tests carries this title, and box() puts it into
// each expected effect line.
const char* const kTitle = "Nová verze České lokalizace";
// By parseServiceAnswer's rules this body yields download ID 123 and new version 2.1.0, which
// become the "/dl_file.asp?ID=123" request and the file name Kestrova_v2.1.0.exe.
const std::string kRecord = "Tarnelwin\n|123|2.1.0|";

// Each test gets its own profile folder as USERPROFILE, a working directory "build" inside it and
// its own copy of the add-in under addins; start() then loads and runs that copy in the simulated
// host.
class NewVersion : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every expectation below depends on standIn answering, so the test stops here if it is not
    // running.
    ASSERT_TRUE(standIn.running()) << "the service stand-in is not running";
    fusionsim::setProfile("");
    // Clears recorded effects, controls and queued answers so nothing from an earlier test is
    // counted.
    fusionsim::reset();
    // Both are saved so TearDown can restore the process's directory and USERPROFILE for the next
    // test.
    previousDirectory_ = platform::currentDirectory();
    previousProfile_ = platform::environment("USERPROFILE");
    // The add-in finds Downloads through USERPROFILE, so every download in these tests lands
    // inside the temporary profile, where readTree can see it.
    platform::setEnvironment("USERPROFILE", profile.path());
    // Downloads exists from the start; tests that need it missing or replaced remove it
    // themselves.
    platform::makeDirectories(profile.file("Downloads"));
    // The running build already has the translation: the online road goes straight to the check.
    writeFile(profile.file("build/StringTable/cs-CZ/a.xml"), "czech");
    // The tests read the add-in's error log from build/vrelok_error.log under the profile.
    ASSERT_TRUE(platform::setCurrentDirectory(profile.file("build")));
    // The add-in from a folder of its own, where "version.txt" lies beside it.
    fs::copy(fs::u8path(platform::executableDirectory() + "/../addins/Vrelok"), fs::u8path(addins.file("Vrelok")),
             fs::copy_options::recursive);
  }
  void TearDown() override {
    // The add-in is dropped first, while the directory and profile it ran under are still in
    // place.
    addin.reset();
    platform::setCurrentDirectory(previousDirectory_);
    platform::setEnvironment("USERPROFILE", previousProfile_);
  }

  void start(const char* versionFile) {
    // A null versionFile leaves version.txt as the folder already has it; otherwise the file holds
    // exactly the given text.
    if (versionFile) writeFile(addins.file("Vrelok/version.txt"), versionFile);
    std::string why;
    // On failure, why holds the loader's reason, which is printed with the assertion.
    addin = fusionsim::LoadedAddin::load(addins.file("Vrelok"), &why);
    ASSERT_TRUE(addin) << why;
    ASSERT_TRUE(addin->run());
  }
  std::map<std::string, Answer> services(const Answer& versionAnswer,
                                         const std::string& installer = "MZ new installer") const {
    return {{"/_sys_/updverC.asp", versionAnswer},
            {"/dl_file.asp", {"URL=" + standIn.base() + "/files/Kestrova_v2.1.0.exe?x=1&y=2\r\n"}},
            {"/files/Kestrova_v2.1.0.exe", {installer}}};
  }
  void serve(const std::string& versionAnswer, const std::string& installer = "MZ new installer") {
    // The same three answers, with the version service's body given as plain text.
    standIn.answer(services(versionAnswer, installer));
  }
  bool button() const {
    // The offer appears as the control "newVerAddIn" in the host's "QATRight" row.
    auto ids = fusionsim::controlIds("QATRight");
    return std::find(ids.begin(), ids.end(), "newVerAddIn") != ids.end();
  }
  std::vector<std::string> effects(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& e : fusionsim::effects())
      if (e.rfind(kind + ":", 0) == 0) out.push_back(e);
    return out;
  }
  static std::string box(const std::string& text, int buttons, int icon, const char* answer) {
    // For example, box("x", 3, 1, "Yes") gives: message box: title "<kTitle>" text "x" buttons 3
    // icon 1 -> Yes.
    return std::string("message box: title \"") + kTitle + "\" text \"" + text + "\" buttons " +
           std::to_string(buttons) + " icon " + std::to_string(icon) + " -> " + answer;
  }
  std::string downloads() const { return profile.file("Downloads"); }
  // Yes to the question; then the failure is shown and no installer, nor a
  // piece of one, is left anywhere in the profile.
  void expectTheDownloadToFailVisibly(const std::map<std::string, Answer>& answers) {
    standIn.answer(answers);
    // Installed version 1.5.0 is older than the record's 2.1.0, so the offer is made.
    start("V1.5.0");
    fusionsim::reportOnline(true);
    // Only the question before the download gets an answer; the failure box has a single button.
    fusionsim::queueAnswer(adsk::core::DialogYes);
    ASSERT_TRUE(fusionsim::press("newVerAddIn"));
    auto shown = effects("message box");
    // The two boxes are the download question and the failure notice.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1],
              box("Stažení instalačního balíčku nové verze se nezdařilo. Zkuste to prosím později.", 0, 2, "OK"));
    EXPECT_TRUE(effects("shell open").empty());
    // This walks the whole profile, so a partial installer left anywhere fails the test, not only
    // one left in Downloads.
    for (const auto& item : readTree(profile.path()))
      EXPECT_EQ(item.first.find("Kestrova"), std::string::npos) << item.first;
  }
  // The Downloads folder as the add-in names it, and as the host's log quotes it.
  std::string downloadsShown() const {
#if defined(_WIN32)
    // The recorded effect line shows each backslash doubled, just as the "\r\n" sequences in
    // kFoundAt appear as literal text.
    return profile.path() + "\\\\Downloads";
#else
    return profile.path() + "/Downloads";
#endif
  }

  StandIn standIn;
  // Temporary folders: the user's profile, and the place the add-in is copied to.
  TempFolder profile, addins;
  std::unique_ptr<fusionsim::LoadedAddin> addin;

 private:
  std::string previousDirectory_, previousProfile_;
};

// The second box's text is kFoundAt + downloadsShown() + kCloseFirst.
const std::string kFoundAt = "Instalační balíček nové verze české lokalizace najdete na:\\r\\n";
const std::string kCloseFirst =
    "\\r\\nPřed instalací prosím ukončete Fusion.\\r\\n\\r\\nPřejete si otevřít umístění stažené verze?";

}  // namespace

// A body that is only its first line means nothing newer is available. The query sends av, app and
// cv, with cv taken from version.txt minus its leading "V": "V1.5.0" gives cv=1.5.0.
TEST_F(NewVersion, NothingNewAddsNoButton) {
  serve("Tarnelwin\n");
  start("V1.5.0");
  fusionsim::reportOnline(true);
  EXPECT_FALSE(button());
  EXPECT_EQ(standIn.requests(), std::vector<std::string>{"/_sys_/updverC.asp?av=1.0&app=Tarnelwin&cv=1.5.0"});
  EXPECT_TRUE(effects("message box").empty()) << "a Czech build installs nothing";
}

TEST_F(NewVersion, ANewerVersionIsOfferedAskedForAndDownloaded) {
  serve(kRecord);
  // The trailing "\r\n" does not become part of the version; the question below still says 1.5.0.
  start("V1.5.0\r\n");
  fusionsim::reportOnline(true);
  ASSERT_TRUE(button());
  auto row = fusionsim::controlIds("QATRight");
  // The button is placed immediately before "UserDisplayNameCommand" in the row.
  EXPECT_EQ(*(std::find(row.begin(), row.end(), "newVerAddIn") + 1), "UserDisplayNameCommand");

  // The first Yes answers the download question; the second answers the question about opening the
  // download's location.
  fusionsim::queueAnswer(adsk::core::DialogYes);
  fusionsim::queueAnswer(adsk::core::DialogYes);
  ASSERT_TRUE(fusionsim::press("newVerAddIn"));
  EXPECT_EQ(effects("message box"),
            (std::vector<std::string>{
                box("K dispozici je nová verze České lokalizace 2.1.0\\n\\rVerze Vaší České lokalizace je "
                    "1.5.0\\n\\rChcete stáhnout novou verzi České lokalizace?",
                    3, 1, "Yes"),
                box(kFoundAt + downloadsShown() + kCloseFirst, 3, 1, "Yes")}));
  // The installer is saved under its name from the record, holding exactly the body that was
  // served.
  EXPECT_EQ(readTree(downloads()), (Tree{{"Kestrova_v2.1.0.exe", "MZ new installer"}}));
  // Only the second Yes opens the Downloads folder, with show value 4.
  EXPECT_EQ(effects("shell open"),
            std::vector<std::string>{"shell open: verb \"open\" file \"" + downloadsShown() + "\" show 4"});
  auto asked = standIn.requests();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[1], "/dl_file.asp?ID=123");
  EXPECT_EQ(asked[2], "/files/Kestrova_v2.1.0.exe") << "the address ends at .exe";

  // Pressed again, answered Yes and then No: the same file again, nothing opened.
  serve(kRecord, "MZ newer bytes");
  // Only the first question gets Yes; the second, with nothing queued, is not a Yes. The file is
  // still replaced by the new bytes, and no second folder is opened.
  fusionsim::queueAnswer(adsk::core::DialogYes);
  ASSERT_TRUE(fusionsim::press("newVerAddIn"));
  EXPECT_EQ(readTree(downloads()), (Tree{{"Kestrova_v2.1.0.exe", "MZ newer bytes"}}));
  EXPECT_EQ(effects("shell open").size(), 1u);
}

TEST_F(NewVersion, NoAtTheQuestionDownloadsNothing) {
  serve(kRecord);
  start("V1.5.0");
  fusionsim::reportOnline(true);
  // Nothing is queued, so the question is not answered Yes, and only the version query is ever
  // made.
  ASSERT_TRUE(fusionsim::press("newVerAddIn"));
  EXPECT_EQ(standIn.requests().size(), 1u);
  EXPECT_TRUE(readTree(downloads()).empty());
}

TEST_F(NewVersion, WithoutAnInstalledVersionTheButtonComesWithoutAsking) {
  // nullptr comes first, before any iteration has written version.txt; each iteration deletes the
  // file at its end.
  for (const char* versionFile : {static_cast<const char*>(nullptr), "V", ""}) {
    SCOPED_TRACE(versionFile ? std::string("version.txt: \"") + versionFile + "\"" : "no version.txt");
    serve(kRecord);
    // The reset keeps the previous iteration's button and message box from being counted.
    fusionsim::reset();
    start(versionFile);
    fusionsim::reportOnline(true);
    EXPECT_TRUE(button());
    EXPECT_TRUE(standIn.requests().empty()) << "nothing to ask the service with";
    ASSERT_TRUE(fusionsim::press("newVerAddIn"));
    // With no installed version, the question leaves the version blank and says so; with nothing
    // queued, the answer recorded is No.
    EXPECT_EQ(effects("message box"), std::vector<std::string>{box(
                                          "K dispozici je nová verze České lokalizace \\n\\rNebyl nalezen soubor s "
                                          "číslem instalované verze\\n\\rChcete stáhnout novou verzi České lokalizace?",
                                          3, 1, "No")});
    // The add-in is stopped and dropped so the next iteration loads a fresh instance.
    addin->stop();
    addin.reset();
    fs::remove(fs::u8path(addins.file("Vrelok/version.txt")));
  }
}

TEST_F(NewVersion, TheLastLineOfTheVersionFileCounts) {
  serve("Tarnelwin\n");
  // Only the last line counts: "V2.0" gives cv=2.0. The one trailing line break does not make an
  // empty last line.
  start("V1.0\nV2.0\n");
  fusionsim::reportOnline(true);
  EXPECT_EQ(standIn.requests(), std::vector<std::string>{"/_sys_/updverC.asp?av=1.0&app=Tarnelwin&cv=2.0"});
}

TEST_F(NewVersion, AServiceThatCannotBeReachedOffersNothing) {
  // The add-in's service calls go to this address, where the check cannot connect.
  platform::setEnvironment("VRELOK_SERVICES_HOST", "127.0.0.1:1");
  start("V1.5.0");
  fusionsim::reportOnline(true);
  EXPECT_FALSE(button());
  EXPECT_TRUE(effects("message box").empty());
  addin->stop();
  const std::string log = readFile(profile.file("build/vrelok_error.log"));
  // The log line names the full query URL after "error| ", and a second check finds
  // "CheckNewVersion" in the log.
  EXPECT_NE(log.find("error| https://127.0.0.1:1/_sys_/updverC.asp?av=1.0&app=Tarnelwin&cv=1.5.0"), std::string::npos)
      << log;
  EXPECT_NE(log.find("CheckNewVersion"), std::string::npos) << log;
}

// An error page, an overlong text or an answer over plain HTTP from the
// version service is no offer, even when it reads like one.
TEST_F(NewVersion, AnErrorPageAnOverlongOrAPlainHttpAnswerOffersNothing) {
  struct Case {
    int status;
    int repeat;
    // toPlain sends the HTTPS query on to the plain-HTTP base, which serves the same record.
    bool toPlain;  // redirected to the same record over plain HTTP
    const char* reason;
  };
  for (const Case& c : {Case{500, 1, false, "HTTP status 500"}, Case{404, 1, false, "HTTP status 404"},
                        Case{200, static_cast<int>(64 * 1024 / kRecord.size()) + 1, false, "the body exceeded 64 KiB"},
                        Case{200, 1, true, "Unsupported protocol"}}) {
    SCOPED_TRACE(c.reason);
    Answer answer(kRecord);
    answer.status = c.status;
    answer.repeat = c.repeat;
    if (c.toPlain) answer.redirect = standIn.plainBase() + "/plain/updverC.asp";
    auto answers = services(answer);
    answers["/plain/updverC.asp"] = {kRecord};
    standIn.answer(answers);
    fusionsim::reset();
    start("V1.5.0");
    fusionsim::reportOnline(true);
    EXPECT_FALSE(button());
    EXPECT_TRUE(effects("message box").empty());
    addin->stop();
    addin.reset();
    // The failure is logged under the HTTPS query URL, even when a redirect was involved.
    EXPECT_TRUE(loggedFailure(readFile(profile.file("build/vrelok_error.log")),
                              standIn.base() + "/_sys_/updverC.asp?av=1.0&app=Tarnelwin&cv=1.5.0", c.reason));
    const auto asked = standIn.requests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/plain/updverC.asp"), 0);
  }
}

TEST_F(NewVersion, AHostileVersionTextStillLandsInDownloads) {
  // A version field made of path parts must still yield a file name inside Downloads.
  serve("Tarnelwin\n|7|../../evil|");
  start("V1.5.0");
  fusionsim::reportOnline(true);
  fusionsim::queueAnswer(adsk::core::DialogYes);
  ASSERT_TRUE(fusionsim::press("newVerAddIn"));
  // installerFileName turns "../../evil" into "____evil", so the file stays in Downloads.
  EXPECT_EQ(readTree(downloads()), (Tree{{"Kestrova_v____evil.exe", "MZ new installer"}}));
  EXPECT_FALSE(platform::pathExists(profile.path() + "/../evil.exe"));
  EXPECT_FALSE(platform::pathExists(profile.path() + "/evil.exe"));
}

TEST_F(NewVersion, ABrokenDownloadLeavesNothingAndSaysSo) {
  // The body is 200000 bytes, but the connection ends after 1000 of them, so the download is
  // broken partway through.
  Answer broken(std::string(200000, 'x'));
  broken.cutAfter = 1000;
  standIn.answer({{"/_sys_/updverC.asp", {kRecord}},
                  {"/dl_file.asp", {"URL=" + standIn.base() + "/files/Kestrova_v2.1.0.exe"}},
                  {"/files/Kestrova_v2.1.0.exe", broken}});
  start("V1.5.0");
  fusionsim::reportOnline(true);
  fusionsim::queueAnswer(adsk::core::DialogYes);
  ASSERT_TRUE(fusionsim::press("newVerAddIn"));
  EXPECT_TRUE(readTree(downloads()).empty());
  auto shown = effects("message box");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1],
            box("Stažení instalačního balíčku nové verze se nezdařilo. Zkuste to prosím později.", 0, 2, "OK"));
  EXPECT_TRUE(effects("shell open").empty());
}

// Downloads that cannot take a file: a file in its place, or no folder at all.
TEST_F(NewVersion, ADownloadsFolderThatCannotBeWrittenSaysSo) {
  // Downloads is removed, so the add-in has no folder to save into.
  ASSERT_TRUE(platform::removeTree(downloads(), nullptr));
  writeFile(downloads(), "not a folder");
  expectTheDownloadToFailVisibly(services(kRecord));
  EXPECT_EQ(readFile(downloads()), "not a folder");
}

TEST_F(NewVersion, AMissingDownloadsFolderSaysSo) {
  ASSERT_TRUE(platform::removeTree(downloads(), nullptr));
  expectTheDownloadToFailVisibly(services(kRecord));
}

// The link service's error page names an installer, but is no answer.
TEST_F(NewVersion, AnErrorFromTheLinkServiceSaysSo) {
  auto answers = services(kRecord);
  // The body still names an installer, but its 503 status must stop the download.
  answers["/dl_file.asp"].status = 503;
  expectTheDownloadToFailVisibly(answers);
  // Only the version and link queries were made.
  EXPECT_EQ(standIn.requests().size(), 2u) << "the installer is not asked for";
  addin->stop();
  EXPECT_TRUE(loggedFailure(readFile(profile.file("build/vrelok_error.log")), standIn.base() + "/dl_file.asp?ID=123",
                            "HTTP status 503"));
}

// Whoever can answer plain HTTP could hand over a different installer.
TEST_F(NewVersion, AnInstallerRedirectedToPlainHttpIsNotFetched) {
  // Without a plain-HTTP listener, the count below would be zero whatever the add-in did.
  ASSERT_FALSE(standIn.plainBase().empty());
  auto answers = services(kRecord);
  // The HTTPS installer URL answers with a redirect to plain HTTP, where a different body waits.
  answers["/files/Kestrova_v2.1.0.exe"].redirect = standIn.plainBase() + "/plain/Kestrova_v2.1.0.exe";
  answers["/plain/Kestrova_v2.1.0.exe"] = {"MZ from anybody"};
  expectTheDownloadToFailVisibly(answers);
  const auto asked = standIn.requests();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "/plain/Kestrova_v2.1.0.exe"), 0);
  addin->stop();
  EXPECT_TRUE(loggedFailure(readFile(profile.file("build/vrelok_error.log")),
                            standIn.base() + "/files/Kestrova_v2.1.0.exe", "Unsupported protocol"));
}

// Everything that decides which installer lands comes over HTTPS, and an
// empty installer is none: each case ends in the download's failure, logged,
// with the earlier download of the same name as it was.
TEST_F(NewVersion, AnInstallerNotWhollyFromHttpsOrEmptyIsNotKept) {
  using Answers = std::map<std::string, Answer>;
  // The same file path, but offered over plain HTTP.
  const std::string plainInstaller = standIn.plainBase() + "/plain/Kestrova_v2.1.0.exe";
  struct Case {
    const char* what;
    // change edits the answers for one case; failedUrl and reason are what the log must name.
    std::function<void(Answers&)> change;
    std::string failedUrl;
    const char* reason;
  };
  const Case cases[] = {
      {"the link query redirected to plain HTTP",
       [&](Answers& a) {
         a["/dl_file.asp"].redirect = standIn.plainBase() + "/plain/dl_file.asp";
         // The redirect leads to a link answer that points at the plain-HTTP installer.
         a["/plain/dl_file.asp"] = {"URL=" + plainInstaller + "\r\n"};
       },
       standIn.base() + "/dl_file.asp?ID=123", "Unsupported protocol"},
      {"a plain HTTP address from the link service",
       [&](Answers& a) { a["/dl_file.asp"] = {"URL=" + plainInstaller + "\r\n"}; }, plainInstaller,
       "Unsupported protocol"},
      {"an empty installer", [](Answers& a) { a["/files/Kestrova_v2.1.0.exe"] = {""}; },
       standIn.base() + "/files/Kestrova_v2.1.0.exe", "the body was empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Answers answers = services(kRecord);
    // The plain installer is served in every case, so following any plain address would fetch it.
    answers["/plain/Kestrova_v2.1.0.exe"] = {"MZ from anybody"};
    c.change(answers);
    standIn.answer(answers);
    writeFile(profile.file("Downloads/Kestrova_v2.1.0.exe"), "MZ earlier download");
    fusionsim::reset();
    start("V1.5.0");
    fusionsim::reportOnline(true);
    fusionsim::queueAnswer(adsk::core::DialogYes);
    ASSERT_TRUE(fusionsim::press("newVerAddIn"));
    auto shown = effects("message box");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1],
              box("Stažení instalačního balíčku nové verze se nezdařilo. Zkuste to prosím později.", 0, 2, "OK"));
    EXPECT_TRUE(effects("shell open").empty());
    EXPECT_EQ(readTree(downloads()), (Tree{{"Kestrova_v2.1.0.exe", "MZ earlier download"}}));
    // No request goes to a "/plain/" path, even when a redirect or link points there.
    for (const auto& asked : standIn.requests()) EXPECT_NE(asked.rfind("/plain/", 0), 0u) << asked;
    addin->stop();
    addin.reset();
    EXPECT_TRUE(loggedFailure(readFile(profile.file("build/vrelok_error.log")), c.failedUrl, c.reason))
        << readFile(profile.file("build/vrelok_error.log"));
  }
}

// Going offline and online again, and stopping and running the add-in again, do not repeat the
// check: only one query is made.
TEST_F(NewVersion, TheCheckRunsOncePerLoadedModule) {
  serve(kRecord);
  start("V1.5.0");
  fusionsim::reportOnline(true);
  fusionsim::reportOnline(false);
  fusionsim::reportOnline(true);
  ASSERT_TRUE(addin->stop());
  ASSERT_TRUE(addin->run());
  fusionsim::reportOnline(true);
  EXPECT_EQ(standIn.requests().size(), 1u);
  EXPECT_FALSE(button()) << "stop took the button away and nothing brought it back";
}

// The host refuses the command definitions when the offer is placed: the
// online-status handler ends there, logged, and nothing reaches the host.
TEST_F(NewVersion, AHostThatRefusesTheButtonSeesNoException) {
  serve(kRecord);
  start("V1.5.0");
  // The simulator now fails any use of commandDefinitions, which the add-in needs to place the
  // button.
  fusionsim::fail("UserInterface.commandDefinitions");
  fusionsim::reportOnline(true);
  // The failure must be caught inside the add-in; none may reach the host.
  EXPECT_EQ(fusionsim::escapedExceptionCount(), 0);
  EXPECT_FALSE(button());
  EXPECT_TRUE(effects("message box").empty()) << "nobody asked for the offer";
  bool logged = false;
  // The failure must be logged as a line beginning "exception: " that names the online-status
  // handler.
  for (const std::string& line : errorMessages(readFile(profile.file("build/vrelok_error.log"))))
    logged = logged || (line.rfind("exception: ", 0) == 0 &&
                        line.find(", caught in the online-status handler") != std::string::npos);
  EXPECT_TRUE(logged);
}
