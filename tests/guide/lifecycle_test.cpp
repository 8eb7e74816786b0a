// Tondrel's run and stop, as the simulated host sees them.
#include <filesystem>

#include <Core/CoreAll.h>
#include "fusionsim/Simulator.h"
#include "tondrel_fixture.h"

using namespace adsk::core;

namespace {

using Row = std::vector<std::string>;
// Quick-access ids with neither of Tondrel's buttons.
const Row kAsShipped = {"NotificationCenterCommand", "HelpGroupCommand", "UserDisplayNameCommand"};
// Both buttons sit between HelpGroupCommand and UserDisplayNameCommand, with the guide before the
// shop.
const Row kWithButtons = {"NotificationCenterCommand", "HelpGroupCommand", "runTeachPalette", "openEshop",
                          "UserDisplayNameCommand"};
// The state when placing the guide's control fails after the shop's control is in.
const Row kWithShopOnly = {"NotificationCenterCommand", "HelpGroupCommand", "openEshop", "UserDisplayNameCommand"};

Row quickAccess() { return fusionsim::controlIds("QATRight"); }

class Tondrel : public TondrelTest {};

}  // namespace

// The host is offline, so run places the buttons but shows no guide, and it registers one online
// handler.
TEST_F(Tondrel, RunPlacesBothButtonsAroundTheHostsControls) {
  ASSERT_TRUE(addin->run());
  EXPECT_EQ(quickAccess(), kWithButtons);
  Ptr<CommandDefinitions> definitions = Application::get()->userInterface()->commandDefinitions();
  Ptr<CommandDefinition> guide = definitions->itemById("runTeachPalette");
  ASSERT_TRUE(guide);
  EXPECT_EQ(guide->name(), "Zobrazit průvodce");
  EXPECT_EQ(guide->tooltip(),
            "Průvodce je pomocník pro začátečníky, integrovaný do prostředí programu Fusion 360 a napomáhá s prvními "
            "kroky v aplikaci.");
  Ptr<CommandDefinition> shop = definitions->itemById("openEshop");
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->name(), "CAD/CAM eshop");
  EXPECT_EQ(shop->tooltip(),
            "Otevře nabídku výukových kurzů, doplňků a rozšíření Fusionu 360 na e-shopu Dorvane Systems.");
  EXPECT_EQ(fusionsim::handlerCount("onlineStatusChanged"), 1);
  EXPECT_TRUE(effectsOf("palette added").empty()) << "the host is offline";
}

// One host call that run is made to fail, and the state it must leave behind.
struct RunFailure {
  const char* operation;
  const char* id;
  bool counted;  // the counter file was written
  bool guideShown;
  bool guideDefined, shopDefined;
  Row quickAccessAfter;
  bool guideConnected, shopConnected;  // their command-created handlers
};

// The counter is written from the online-handler step on. The host is online, so the guide is
// already shown before any toolbar lookup. The shop's control goes in before the guide's. When
// wiring one button's command-created handler fails, the other's handler is still wired. No row
// shows a message box.
const RunFailure kRunFailures[] = {
    {"Application.get", "", false, false, false, false, kAsShipped, false, false},
    {"Application.userInterface", "", false, false, false, false, kAsShipped, false, false},
    {"Application.onlineStatusChanged", "", true, false, false, false, kAsShipped, false, false},
    {"UserInterface.toolbars", "", true, true, false, false, kAsShipped, false, false},
    {"Toolbars.itemById", "QATRight", true, true, false, false, kAsShipped, false, false},
    {"UserInterface.commandDefinitions", "", true, true, false, false, kAsShipped, false, false},
    {"CommandDefinitions.addButtonDefinition", "runTeachPalette", true, true, false, false, kAsShipped, false, false},
    {"CommandDefinitions.addButtonDefinition", "openEshop", true, true, true, false, kAsShipped, false, false},
    {"ToolbarControls.addCommand", "openEshop", true, true, true, true, kAsShipped, false, false},
    {"ToolbarControls.addCommand", "runTeachPalette", true, true, true, true, kWithShopOnly, false, false},
    {"CommandDefinition.commandCreated", "runTeachPalette", true, true, true, true, kWithButtons, false, true},
    {"CommandCreatedEvent.add", "openEshop", true, true, true, true, kWithButtons, true, false},
};

TEST_F(Tondrel, RunEndsWithFalseAtEachMissingHostObject) {
  for (const RunFailure& f : kRunFailures) {
    SCOPED_TRACE(std::string(f.operation) + " " + f.id);
    // Removes the counter file, so that "counted" means this run wrote it.
    std::filesystem::remove(std::filesystem::u8path(counterFile()));
    restartHost();
    fusionsim::reportOnline(true);
    fusionsim::fail(f.operation, f.id);

    EXPECT_FALSE(addin->run());
    EXPECT_EQ(fileExists(counterFile()), f.counted);
    EXPECT_EQ(guideShown(), f.guideShown);
    EXPECT_EQ(fusionsim::hasCommandDefinition("runTeachPalette"), f.guideDefined);
    EXPECT_EQ(fusionsim::hasCommandDefinition("openEshop"), f.shopDefined);
    EXPECT_EQ(quickAccess(), f.quickAccessAfter);
    EXPECT_EQ(fusionsim::handlerCount("commandCreated:runTeachPalette"), f.guideConnected ? 1 : 0);
    EXPECT_EQ(fusionsim::handlerCount("commandCreated:openEshop"), f.shopConnected ? 1 : 0);
    EXPECT_TRUE(effectsOf("message box").empty());
    EXPECT_EQ(fusionsim::escapedExceptionCount(), 0);
  }
}

// One start, and where the guide must be shown during it.
struct OnlineCase {
  const char* what;
  const char* counter;  // null: a folder in the counter file's place
  bool onlineAtStart;
  bool shownByRun;
  bool shownByALaterOnlineReport;
};

// The counter's second line holds the number of earlier starts, so 2 is the third start and 4 the
// fifth. The guide opens only during the early starts: at run when already online, or later on an
// online report. A folder in place of the counter file counts as no early start.
const OnlineCase kOnlineCases[] = {
    {"third start, offline", "05.03.2024\n2", false, false, true},
    {"third start, online", "05.03.2024\n2", true, true, true},
    {"fifth start, offline", "05.03.2024\n4", false, false, false},
    {"fifth start, online", "05.03.2024\n4", true, false, false},
    {"unreadable counter, online", nullptr, true, false, false},
};

TEST_F(Tondrel, TheGuideOpensWhenTheHostIsOnlineDuringTheFirstStarts) {
  for (const OnlineCase& c : kOnlineCases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::u8path(counterFile()), ignored);
    if (c.counter)
      writeCounter(c.counter);
    else
      std::filesystem::create_directory(std::filesystem::u8path(counterFile()));
    restartHost();
    if (c.onlineAtStart) fusionsim::reportOnline(true);
    ASSERT_TRUE(addin->run());
    EXPECT_EQ(guideShown(), c.shownByRun);

    // The user closes it; going offline shows nothing, coming online again does.
    closeGuide();
    fusionsim::reportOnline(false);
    EXPECT_FALSE(guideShown());
    fusionsim::reportOnline(true);
    EXPECT_EQ(guideShown(), c.shownByALaterOnlineReport);
    // Reopening reuses the palette, so at most one is ever added.
    EXPECT_LE(effectsOf("palette added").size(), 1u);
  }
}

// Stop removes the palette first, then the shop's definition and control, then the guide's. The
// online handler stays registered but has no palette to show.
TEST_F(Tondrel, StopTakesOutThePaletteAndBothButtons) {
  fusionsim::reportOnline(true);
  ASSERT_TRUE(addin->run());
  ASSERT_TRUE(guideShown());
  fusionsim::clearEffects();

  EXPECT_TRUE(addin->stop());
  const Row removed = {"palette removed: teachPalete", "command definition removed: openEshop",
                       "control removed: toolbar QATRight: openEshop -> [NotificationCenterCommand, HelpGroupCommand, "
                       "runTeachPalette, UserDisplayNameCommand]",
                       "command definition removed: runTeachPalette",
                       "control removed: toolbar QATRight: runTeachPalette -> [NotificationCenterCommand, "
                       "HelpGroupCommand, UserDisplayNameCommand]"};
  EXPECT_EQ(fusionsim::effects(), removed);
  EXPECT_EQ(quickAccess(), kAsShipped);

  // The online handler stays registered, with nothing left to show the guide in.
  EXPECT_EQ(fusionsim::handlerCount("onlineStatusChanged"), 1);
  fusionsim::reportOnline(true);
  EXPECT_TRUE(effectsOf("palette added").empty());
  EXPECT_EQ(fusionsim::escapedExceptionCount(), 0);
}

// Unlike Vrelok, Tondrel's stop without a user interface returns true and touches nothing in the
// host.
TEST_F(Tondrel, StopWithoutTheUserInterfaceTouchesNothing) {
  const char* const runFaults[] = {nullptr, "Application.get", "Application.userInterface"};
  for (const char* fault : runFaults) {
    SCOPED_TRACE(fault ? fault : "never run");
    restartHost();
    if (fault) {
      fusionsim::fail(fault);
      EXPECT_FALSE(addin->run());
    }
    fusionsim::clearEffects();
    EXPECT_TRUE(addin->stop());
    EXPECT_TRUE(fusionsim::effects().empty());
    EXPECT_EQ(fusionsim::escapedExceptionCount(), 0);
  }
}

struct StopFailure {
  const char* operation;
  const char* id;
  bool paletteRemoved;
};

// A refused palettes call stops before the palette. A refused QATRight lookup comes after the
// palette is removed. Either way, both buttons stay and stop returns false.
TEST_F(Tondrel, StopEndsWithFalseWithoutThePalettesOrTheToolbar) {
  const StopFailure failures[] = {{"UserInterface.palettes", "", false}, {"Toolbars.itemById", "QATRight", true}};
  for (const StopFailure& f : failures) {
    SCOPED_TRACE(f.operation);
    restartHost();
    fusionsim::reportOnline(true);
    ASSERT_TRUE(addin->run());
    fusionsim::fail(f.operation, f.id);
    EXPECT_FALSE(addin->stop());
    EXPECT_EQ(effectsOf("palette removed").size(), f.paletteRemoved ? 1u : 0u);
    EXPECT_EQ(quickAccess(), kWithButtons);
    EXPECT_EQ(fusionsim::escapedExceptionCount(), 0);
  }
}

// A second run counts another start and wires the shop button again, so one press opens the shell
// once.
TEST_F(Tondrel, StopThenRunAgainCountsAnotherStart) {
  ASSERT_TRUE(addin->run());
  ASSERT_TRUE(addin->stop());
  ASSERT_TRUE(addin->run());
  EXPECT_EQ(quickAccess(), kWithButtons);
  EXPECT_EQ(resourcesOf("runTeachPalette"), "resources/Pruvodce");
  ASSERT_TRUE(fusionsim::press("openEshop"));
  EXPECT_EQ(shellOpens().size(), 1u);
  EXPECT_TRUE(addin->stop());
  EXPECT_EQ(quickAccess(), kAsShipped);
}
