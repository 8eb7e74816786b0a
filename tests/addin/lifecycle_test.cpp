// Vrelok's run and stop, as the simulated host sees them.
#include <filesystem>

#include <Core/CoreAll.h>
#include "addin_fixture.h"
#include "fusionsim/Simulator.h"
#include "platform.h"

using namespace adsk::core;

namespace {

// Control ids of the Scripts and Add-ins panel while the add-in is not running.
const std::vector<std::string> kPanelAsShipped = {"AddinManagerCommand"};
// After run, the Czech button follows the shipped control.
const std::vector<std::string> kPanelWithButton = {"AddinManagerCommand", "czechLanguageAddIn"};
// Quick-access ids with no new-version button in them.
const std::vector<std::string> kQuickAccessAsShipped = {"NotificationCenterCommand", "HelpGroupCommand",
                                                        "UserDisplayNameCommand"};

// Loads the add-in named "Vrelok". panel() reads the add-ins panel's control ids, and
// logFileExists() looks for the log file in the build folder.
class Vrelok : public AddinTest {
 protected:
  Vrelok() : AddinTest("Vrelok") {}
  std::vector<std::string> panel() const { return fusionsim::controlIds("SolidScriptsAddinsPanel"); }
  bool logFileExists() const { return fileExists(build.file("vrelok_error.log")); }
};

}  // namespace

TEST_F(Vrelok, RunPlacesTheButtonAndStopTakesItOut) {
  ASSERT_TRUE(addin->run());
  EXPECT_EQ(panel(), kPanelWithButton);
  Ptr<UserInterface> ui = Application::get()->userInterface();
  Ptr<CommandDefinition> d = ui->commandDefinitions()->itemById("czechLanguageAddIn");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->name(), "Aktivace CZ");
  EXPECT_EQ(d->tooltip(), "Zaktivuje aktuální verzi českého prostředí");
  EXPECT_EQ(d->resourceFolder(), "resources/Czech");
  Ptr<CommandControl> c =
      ui->allToolbarPanels()->itemById("SolidScriptsAddinsPanel")->controls()->itemById("czechLanguageAddIn");
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->isPromoted());
  // Run registers exactly one online-status handler.
  EXPECT_EQ(fusionsim::handlerCount("onlineStatusChanged"), 1);
  EXPECT_TRUE(logFileExists()) << "the log file is opened in the running build";

  EXPECT_TRUE(addin->stop());
  EXPECT_EQ(panel(), kPanelAsShipped);
  EXPECT_FALSE(fusionsim::hasCommandDefinition("czechLanguageAddIn"));
  EXPECT_EQ(fusionsim::controlIds("QATRight"), kQuickAccessAsShipped);
  // The quick-access row is unchanged because no new-version button was ever added.
  EXPECT_TRUE(messageTexts().empty()) << "no new-version button is no reason for a message";
  EXPECT_EQ(fusionsim::escapedExceptionCount(), 0);
}

// One host call that run is made to fail, and what must hold afterwards.
struct RunFailure {
  const char* operation;
  const char* id;
  bool message;  // the host's last error is shown
  bool logFile;  // the log file was opened before the failure
  std::vector<std::string> panelAfter;
  bool definitionStays;
};

// The rows follow the order in which run reaches the calls. Without Application.get the log is not
// yet open and there is no application to report through. Without the user interface,
// reportIfMissing shows no box. From addButtonDefinition on, the host's error text is shown. Once
// the definition exists it stays after a later failure, and from commandCreated on, the button is
// already in the panel.
const RunFailure kRunFailures[] = {
    {"Application.get", "", false, false, kPanelAsShipped, false},
    {"Application.userInterface", "", false, true, kPanelAsShipped, false},
    {"Application.onlineStatusChanged", "", false, true, kPanelAsShipped, false},
    {"CommandDefinitions.addButtonDefinition", "czechLanguageAddIn", true, true, kPanelAsShipped, false},
    {"ToolbarPanelList.itemById", "SolidScriptsAddinsPanel", true, true, kPanelAsShipped, true},
    {"ToolbarControls.addCommand", "czechLanguageAddIn", true, true, kPanelAsShipped, true},
    {"CommandDefinition.commandCreated", "czechLanguageAddIn", true, true, kPanelWithButton, true},
    {"CommandCreatedEvent.add", "czechLanguageAddIn", false, true, kPanelWithButton, true},
};

TEST_F(Vrelok, RunFailsAtEachMissingHostObject) {
  for (const RunFailure& f : kRunFailures) {
    SCOPED_TRACE(std::string(f.operation) + " " + f.id);
    // Unloads the previous instance first. The log file is removed so that logFileExists reflects
    // only this run.
    addin.reset();
    std::filesystem::remove(std::filesystem::u8path(build.file("vrelok_error.log")));
    fusionsim::reset();
    std::string why;
    addin = fusionsim::LoadedAddin::load(addinFolder("Vrelok"), &why);
    ASSERT_TRUE(addin) << why;
    fusionsim::fail(f.operation, f.id);

    EXPECT_FALSE(addin->run());
    auto texts = messageTexts();
    if (f.message) {
      ASSERT_EQ(texts.size(), 1u);
      // The message is the host's last-error text, so it must contain the id of the item that
      // failed.
      EXPECT_NE(texts[0].find(f.id), std::string::npos) << "the host's own words name the item: " << texts[0];
    } else {
      EXPECT_TRUE(texts.empty());
    }
    EXPECT_EQ(logFileExists(), f.logFile);
    EXPECT_EQ(panel(), f.panelAfter);
    EXPECT_EQ(fusionsim::hasCommandDefinition("czechLanguageAddIn"), f.definitionStays);
    EXPECT_EQ(fusionsim::escapedExceptionCount(), 0);
  }
}

// Run fails after the online handler is registered. The handler stays, and a later online report
// must not throw into the host.
TEST_F(Vrelok, APartlyRunningAddinKeepsItsOnlineHandler) {
  fusionsim::fail("ToolbarPanelList.itemById", "SolidScriptsAddinsPanel");
  EXPECT_FALSE(addin->run());
  EXPECT_EQ(fusionsim::handlerCount("onlineStatusChanged"), 1);
  fusionsim::reportOnline(true);
  EXPECT_EQ(fusionsim::escapedExceptionCount(), 0);
}

// A second run fails at addButtonDefinition because the id already exists. The online handler is
// now registered twice, while the panel keeps a single button.
TEST_F(Vrelok, ASecondRunWithoutStopIsRefusedByTheHost) {
  ASSERT_TRUE(addin->run());
  EXPECT_FALSE(addin->run());
  auto texts = messageTexts();
  ASSERT_EQ(texts.size(), 1u);
  // The quotes around the id are backslash-escaped, as they appear in the host's text.
  EXPECT_NE(texts[0].find("\\\"czechLanguageAddIn\\\" already exists"), std::string::npos) << texts[0];
  EXPECT_EQ(fusionsim::handlerCount("onlineStatusChanged"), 2);
  EXPECT_EQ(panel(), kPanelWithButton);
}

TEST_F(Vrelok, StopThenRunAgainPlacesTheButtonAgain) {
  ASSERT_TRUE(addin->run());
  ASSERT_TRUE(addin->stop());
  ASSERT_TRUE(addin->run());
  EXPECT_EQ(panel(), kPanelWithButton);
  // The one message comes from the button's command, which shows that its execute handler is wired
  // again.
  EXPECT_TRUE(fusionsim::press("czechLanguageAddIn"));
  EXPECT_EQ(messageTexts().size(), 1u) << "the button still reaches the installation";
  EXPECT_TRUE(addin->stop());
  EXPECT_EQ(panel(), kPanelAsShipped);
}

// Base::instances counts live host objects. After stop, unload and a host reset, the count must
// equal the fresh host's, so the module keeps no reference such as app or ui.
TEST_F(Vrelok, AnUnloadedAddinHoldsNoHostObject) {
  const size_t freshHost = Base::instances();
  ASSERT_TRUE(addin->run());
  ASSERT_TRUE(fusionsim::press("czechLanguageAddIn"));
  ASSERT_TRUE(addin->stop());
  addin.reset();
  fusionsim::reset();  // the host's own objects of the finished session go
  EXPECT_EQ(Base::instances(), freshHost);
}

// Stop removes the Czech button before it looks up QATRight. The failed lookup makes stop return
// false, with one message naming the toolbar.
TEST_F(Vrelok, StopWithoutTheQuickAccessToolbarKeepsTheUserInterface) {
  ASSERT_TRUE(addin->run());
  fusionsim::fail("Toolbars.itemById", "QATRight");
  EXPECT_FALSE(addin->stop());
  EXPECT_EQ(panel(), kPanelAsShipped) << "the Czech button goes before the toolbar is looked up";
  auto texts = messageTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("QATRight"), std::string::npos) << texts[0];

  // The user interface is still held: a second stop reaches the host again and
  // reports the Czech items that are already gone.
  EXPECT_FALSE(addin->stop());
  // Messages are counted cumulatively: one from the first stop and three from the second.
  EXPECT_EQ(messageTexts().size(), 4u);
  EXPECT_EQ(fusionsim::escapedExceptionCount(), 0);
}

// Both the control and the definition were deleted beforehand, so stop shows two messages that
// name the id and still returns true.
TEST_F(Vrelok, StopReportsACzechButtonRemovedByOthersAndGoesOn) {
  ASSERT_TRUE(addin->run());
  Ptr<UserInterface> ui = Application::get()->userInterface();
  ui->allToolbarPanels()->itemById("SolidScriptsAddinsPanel")->controls()->itemById("czechLanguageAddIn")->deleteMe();
  ui->commandDefinitions()->itemById("czechLanguageAddIn")->deleteMe();
  EXPECT_TRUE(addin->stop());
  auto texts = messageTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("czechLanguageAddIn"), std::string::npos);
  EXPECT_NE(texts[1].find("czechLanguageAddIn"), std::string::npos);
}

// Adds a new-version button to QATRight ahead of UserDisplayNameCommand, the way the add-in would.
// Stop must remove both its control and its definition without a message.
TEST_F(Vrelok, StopRemovesTheNewVersionButtonWhenThereIsOne) {
  ASSERT_TRUE(addin->run());
  Ptr<UserInterface> ui = Application::get()->userInterface();
  Ptr<CommandDefinition> d = ui->commandDefinitions()->addButtonDefinition("newVerAddIn", "Nová verze", "", "");
  ui->toolbars()->itemById("QATRight")->controls()->addCommand(d, "UserDisplayNameCommand", true);
  d = nullptr;
  EXPECT_TRUE(addin->stop());
  EXPECT_EQ(fusionsim::controlIds("QATRight"), kQuickAccessAsShipped);
  EXPECT_FALSE(fusionsim::hasCommandDefinition("newVerAddIn"));
  EXPECT_TRUE(messageTexts().empty());
}

// Nothing may escape a C export into the host: stop before run, or after a
// run that never had the user interface, just says it did nothing.
TEST_F(Vrelok, StopWithoutTheUserInterfaceReturnsFalse) {
  EXPECT_FALSE(addin->stop()) << "before run";
  fusionsim::fail("Application.userInterface");
  EXPECT_FALSE(addin->run());
  EXPECT_FALSE(addin->stop()) << "after a run without the user interface";
  EXPECT_EQ(fusionsim::escapedExceptionCount(), 0);
  EXPECT_TRUE(messageTexts().empty());
}

// The empty reference is dereferenced, and the exception is caught at the boundary. The
// "exception: " prefix comes from logCaughtException's std::exception branch.
TEST_F(Vrelok, AnEmptyHostReferenceEndsRunWithFalseAndALogLine) {
  fusionsim::fail("UserInterface.allToolbarPanels");
  EXPECT_FALSE(addin->run());
  EXPECT_EQ(fusionsim::escapedExceptionCount(), 0);
  EXPECT_NE(readFile(build.file("vrelok_error.log")).find("exception: "), std::string::npos);
}

// openLog fails, reports on standard error and leaves logError doing nothing. Run, stop and the
// panel behave as usual, and no message box appears.
TEST_F(Vrelok, AnUnwritableLogFileLeavesEverythingElseWorking) {
  // A folder in the log file's place cannot be opened as a file, even by root.
  std::filesystem::create_directory(std::filesystem::u8path(build.file("vrelok_error.log")));
  ASSERT_TRUE(addin->run());
  EXPECT_EQ(panel(), kPanelWithButton);
  EXPECT_TRUE(addin->stop());
  EXPECT_TRUE(messageTexts().empty());
}
