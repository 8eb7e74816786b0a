// The progress window's behaviour as a user would see it, through the headless
// backend's record of what is drawn (native build). Sizes follow the record's
// measuring rule: width = bytes × points / 2, height = points × 4 / 3.
#include "splash_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "splash_backend.h"
#include "splash_record.h"

using vrelok::CSplashScreen;
using namespace vrelok::splash;

namespace {

const char* const kTitle = "STRPENÍ PROSÍM";
const char* const kStep1 = "Inicializace procesu ...";
const char* const kStep1Done = "Inicializace procesu ... 100%";
const char* const kStep2 = "Vytváření jazykové verze ...";
const char* const kStep2Done = "Vytváření jazykové verze ... 100%";
const char* const kStep3 = "Doplnění obrázků nápovědy ...";
const char* const kStep4 = "Lokalizace CAM prostředí ....";

const char* slotName(Slot s) {
  switch (s) {
    case Slot::Title:
      return "title";
    case Slot::Steps:
      return "step";
    case Slot::Status:
      return "status";
    case Slot::Detail:
      return "detail";
  }
  return "?";
}

// One line per text drawn, as a person would describe it.
std::vector<std::string> drawn() {
  std::vector<std::string> lines;
  for (const auto& d : record::screen().lastPaint) {
    char where[96];
    // Each line gives the rectangle, the flags in hex, the font size and a hidden mark, so one
    // string comparison checks both where and how a text was drawn.
    std::snprintf(where, sizeof where, " (%d,%d)-(%d,%d) 0x%02x %dpt%s", d.rect.left, d.rect.top, d.rect.right,
                  d.rect.bottom, d.flags, d.points, d.visible ? "" : " hidden");
    lines.push_back(std::string(slotName(d.slot)) + " \"" + d.text + "\"" + where);
  }
  return lines;
}

// The texts of one slot in the last paint.
std::vector<std::string> textsOf(Slot slot) {
  std::vector<std::string> texts;
  for (const auto& d : record::screen().lastPaint)
    if (d.slot == slot) texts.push_back(d.text);
  return texts;
}

// Each test starts from resetForTests and an empty record, and ends with another reset.
class SplashScreen : public ::testing::Test {
 protected:
  void SetUp() override { freshModule(); }
  void TearDown() override { resetForTests(); }

  static void freshModule() {
    resetForTests();
    record::clear();
  }

  // Sets the texts the installer uses. Without the CAM archive, steps 3 and 4 are set to empty
  // strings rather than left unset.
  static void installerTexts(bool withCam) {
    CSplashScreen::SetTitleText(kTitle);
    CSplashScreen::SetStepText(1, kStep1);
    CSplashScreen::SetStepText(2, kStep2);
    CSplashScreen::SetStepText(3, withCam ? kStep3 : "");
    CSplashScreen::SetStepText(4, withCam ? kStep4 : "");
  }
};

TEST_F(SplashScreen, TheInstallersFirstShowDrawsTitleAndStepsOverThePicture) {
  installerTexts(true);
  // The first ShowDetail opens the window. Title and steps come out at 12 points with line heights
  // of 16 and 18, and the two-blank detail lies below the picture and is marked hidden.
  CSplashScreen::ShowDetail("  ");
  EXPECT_TRUE(record::screen().open);
  EXPECT_EQ(drawn(), (std::vector<std::string>{
                         "title \"STRPENÍ PROSÍM\" (210,80)-(468,96) 0x24 12pt",
                         "step \"Inicializace procesu ...\" (210,100)-(478,118) 0x24 12pt",
                         "step \"Vytváření jazykové verze ...\" (210,118)-(478,136) 0x24 12pt",
                         "step \"Doplnění obrázků nápovědy ...\" (210,136)-(478,154) 0x24 12pt",
                         "step \"Lokalizace CAM prostředí ....\" (210,154)-(478,172) 0x24 12pt",
                         "detail \"  \" (0,320)-(488,345) 0x25 18pt hidden",
                     }));
  CSplashScreen::ShowStatus("  ");
  EXPECT_EQ(drawn().back(), "status \"  \" (0,280)-(488,310) 0x25 22pt hidden") << "below the picture, clipped away";
}

TEST_F(SplashScreen, TheFirstPaintFixesTheSizesAndLaterTextsKeepThem) {
  struct Road {
    bool withCam;
    Fit steps;
    size_t stepsDrawnFirst;
  };
  // Without the CAM archive steps 3 and 4 are blank: they draw nothing and do
  // not change the size, which is chosen for the wider of the first two texts.
  for (const Road& road : {Road{false, {16, 12}, 2}, Road{true, {18, 12}, 4}}) {
    freshModule();
    installerTexts(road.withCam);
    CSplashScreen::ShowDetail("  ");
    EXPECT_EQ(textsOf(Slot::Steps).size(), road.stepsDrawnFirst);
    // The steps' fit chosen at this first paint must survive the later, wider texts, including the
    // ones ending in 100%.
    EXPECT_EQ(fits()[static_cast<int>(Slot::Steps)], road.steps) << "with CAM: " << road.withCam;

    CSplashScreen::SetStepText(1, kStep1Done);
    CSplashScreen::ShowDetail("  ");
    CSplashScreen::SetStepText(2, kStep2Done);
    CSplashScreen::SetStepText(3, kStep3);
    CSplashScreen::SetStepText(4, kStep4);
    CSplashScreen::ShowStatus("  ");

    EXPECT_EQ(fits()[static_cast<int>(Slot::Steps)], road.steps) << "kept when the texts change";
    EXPECT_EQ(textsOf(Slot::Steps), (std::vector<std::string>{kStep1Done, kStep2Done, kStep3, kStep4}));
    const int h = road.steps.lineHeight;
    // Walks the drawn steps in order: the first starts at y 100 and each next one starts where the
    // previous one ended. Four rows therefore end at 100 + 4h, which is 164 without CAM and 172
    // with it.
    int bottom = 0;
    for (const auto& d : record::screen().lastPaint) {
      if (d.slot != Slot::Steps) continue;
      EXPECT_EQ(d.points, 12) << d.text;
      EXPECT_EQ(d.rect.top, bottom ? bottom : 100) << d.text;
      bottom = d.rect.bottom;
    }
    EXPECT_EQ(bottom, 100 + 4 * h);
  }
}

TEST_F(SplashScreen, StatusClearsTheDetailAndDetailKeepsTheStatus) {
  installerTexts(true);
  struct Call {
    bool status;  // ShowStatus, else ShowDetail
    const char* text;
    std::vector<std::string> statusShown, detailShown;
  };
  // ShowStatus clears any detail, ShowDetail keeps the status, and a null text clears the slot it
  // was meant for; the title stays throughout.
  const Call calls[] = {
      {false, "1 z 20", {}, {"1 z 20"}},
      {true, "kopírování", {"kopírování"}, {}},
      {false, "2 z 20", {"kopírování"}, {"2 z 20"}},
      {false, nullptr, {"kopírování"}, {}},
      {true, nullptr, {}, {}},
  };
  for (const auto& c : calls) {
    const std::string call = std::string(c.status ? "ShowStatus " : "ShowDetail ") + (c.text ? c.text : "null");
    c.status ? CSplashScreen::ShowStatus(c.text) : CSplashScreen::ShowDetail(c.text);
    EXPECT_TRUE(record::screen().open) << call;
    EXPECT_EQ(textsOf(Slot::Status), c.statusShown) << call;
    EXPECT_EQ(textsOf(Slot::Detail), c.detailShown) << call;
    EXPECT_EQ(textsOf(Slot::Title), std::vector<std::string>{kTitle}) << call;
  }
  // Consecutive repeats are dropped from the detail history, leaving each distinct detail once in
  // order; no empty entry appears for the null detail.
  EXPECT_EQ(record::screen().windowsOpened, 1) << "later calls repaint the same window";
  std::vector<std::string> details;
  for (const auto& d : record::screen().detailsShown)
    if (details.empty() || details.back() != d) details.push_back(d);
  EXPECT_EQ(details, (std::vector<std::string>{"1 z 20", "2 z 20"}));
}

TEST_F(SplashScreen, AClickClosesItAndTheNextCallOpensItAgainWithoutTheStatus) {
  installerTexts(true);
  CSplashScreen::ShowStatus("kopírování");
  CSplashScreen::ShowDetail("1 z 20");
  // Remembers how many sizes had been measured, to show that reopening after a close does not
  // search again.
  const int searched = record::screen().sizesMeasured;

  record::click();
  CSplashScreen::ShowDetail("2 z 20");  // its message pump takes the click
  EXPECT_FALSE(record::screen().open);

  // A call after the close opens a new window rather than reusing the closed one.
  CSplashScreen::ShowDetail("3 z 20");
  EXPECT_TRUE(record::screen().open);
  EXPECT_EQ(record::screen().windowsOpened, 2);
  EXPECT_EQ(textsOf(Slot::Status), std::vector<std::string>{}) << "the status went with the closed window";
  EXPECT_EQ(textsOf(Slot::Detail), std::vector<std::string>{"3 z 20"});
  EXPECT_EQ(textsOf(Slot::Steps).size(), 4u);
  EXPECT_EQ(record::screen().sizesMeasured, searched) << "the sizes found before the close are kept";
}

TEST_F(SplashScreen, HideClosesTheWindowAndWithoutOneDoesNothing) {
  // Hide before any window exists opens nothing, and the second Hide in each round must also do
  // nothing.
  CSplashScreen::Hide();
  EXPECT_EQ(record::screen().windowsOpened, 0);

  installerTexts(false);
  for (int round = 1; round <= 2; ++round) {
    CSplashScreen::ShowDetail("  ");
    EXPECT_TRUE(record::screen().open);
    EXPECT_EQ(record::screen().windowsOpened, round);
    CSplashScreen::Hide();
    EXPECT_FALSE(record::screen().open);
    CSplashScreen::Hide();
  }
}

TEST_F(SplashScreen, ASlotWithNothingToShowIsFittedWhenItsTextArrives) {
  CSplashScreen::ShowDetail("  ");
  EXPECT_EQ(textsOf(Slot::Title), std::vector<std::string>{});
  EXPECT_EQ(textsOf(Slot::Steps), std::vector<std::string>{});
  // With no title text, the title slot has no fit yet. It is fitted at the first paint after its
  // text arrives, with the same rectangle and size as in the full case.
  EXPECT_FALSE(fits()[static_cast<int>(Slot::Title)].known());

  CSplashScreen::SetTitleText(kTitle);
  CSplashScreen::ShowDetail("  ");
  EXPECT_EQ(drawn().front(), "title \"STRPENÍ PROSÍM\" (210,80)-(468,96) 0x24 12pt");
}

}  // namespace
