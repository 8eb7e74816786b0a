// The progress window's text fit and slot layout, with a measurer whose
// numbers can be worked out by hand: width = bytes × points / 2, height =
// points × 4 / 3.
#include "splash_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vrelok::splash;

namespace {

// The measurer counts bytes, not letters: each accented letter here takes two bytes in UTF-8, so
// the 14-letter title is 16 bytes.
const char* const kTitle = "STRPENÍ PROSÍM";                 // 16 bytes
const char* const kStep1 = "Inicializace procesu ...";       // 24
const char* const kStep2 = "Vytváření jazykové verze ...";   // 32
const char* const kStep3 = "Doplnění obrázků nápovědy ...";  // 35
const char* const kStep4 = "Lokalizace CAM prostředí ....";  // 31

// Measurer with the file's hand-checkable rule. Integer division truncates, so at 22 points the
// height is 29 and at 14 points it is 18.
std::vector<Extent> byBytes(int points, const std::vector<std::string>& texts) {
  std::vector<Extent> extents;
  for (const auto& t : texts) extents.push_back({static_cast<int>(t.size()) * points / 2, points * 4 / 3});
  return extents;
}

struct FitCase {
  const char* what;
  std::vector<std::string> texts;
  Extent box;
  Fit fit;
};

// Worked title case: at 12 points the 16 bytes are 96 wide and 16 high, both within 258 by 16. At
// 14 points the height is 18, so 12 points and a line height of 16 are kept. For the line ending
// in 100%, its 37 bytes at 14 points are 259 wide, one past 258, so the search again stops at 12.
// When even 8 points fails, the result is 6 points with a line height of 0.
const FitCase kFits[] = {
    {"the title: 14 points would be 18 pixels high, over the 16 of the box", {kTitle}, {258, 16}, {16, 12}},
    {"the installer's steps, measured 2, 3, 4, 1: at 14 points steps 2 and 3 both grow past the widest, "
     "so the line height kept is the later one's at 14 points",
     {kStep2, kStep3, kStep4, kStep1},
     {268, 68},
     {18, 12}},
    {"blank steps do not count; the four still share the height", {kStep2, "", "", kStep1}, {268, 68}, {16, 12}},
    {"the width ends the search", {"Vytváření jazykové verze ... 100%"}, {258, 100}, {16, 12}},
    {"too wide already at 8 points", {std::string(100, 'x')}, {258, 16}, {0, 6}},
    {"two blanks as the status line", {"  "}, {428, 30}, {29, 22}},
    {"two blanks as the detail line", {"  "}, {428, 25}, {24, 18}},
    {"every text empty: nothing is fitted, the search ends", {"", "", "", ""}, {268, 68}, {-1, -1}},
    {"no texts at all", {}, {268, 68}, {-1, -1}},
    {"no picture: a box of negative width", {kTitle}, {-230, 16}, {0, 6}},
};

TEST(SplashFit, SizeAndLineHeight) {
  for (const auto& c : kFits) {
    const Fit fit = fitTexts(c.texts, c.box, byBytes);
    EXPECT_EQ(fit.lineHeight, c.fit.lineHeight) << c.what;
    EXPECT_EQ(fit.points, c.fit.points) << c.what;
  }
}

TEST(SplashFit, TriesSizesInTwoPointStepsFromEight) {
  std::vector<int> tried;
  fitTexts({kTitle}, {258, 16}, [&](int points, const std::vector<std::string>& texts) {
    tried.push_back(points);
    return byBytes(points, texts);
  });
  // The search starts at 8, steps by 2 and still measures the first size that fails, 14 here,
  // before stopping.
  EXPECT_EQ(tried, (std::vector<int>{8, 10, 12, 14}));
}

TEST(SplashFit, TextsThatNeverGrowEndAtSeventyTwoPoints) {
  const Fit fit = fitTexts({"a", "b"}, {268, 68}, [](int, const std::vector<std::string>& texts) {
    return std::vector<Extent>(texts.size(), Extent{10, 12});
  });
  // Fit lists the line height first, then the points: 12 is the constant measured height and 72
  // the last size tried.
  EXPECT_EQ(fit, (Fit{12, 72}));
}

struct RectCase {
  Slot slot;
  int step, width, lineHeight;
  Rect rect;
};

// Worked steps rows: each row is lineHeight tall and rows stack from y 100, so step 4 at height 18
// starts at 100 + 3 × 18 = 154. Title and steps start at x 210 and end 20 and 10 pixels short of
// the width; status and detail span the whole width.
const RectCase kRects[] = {
    {Slot::Title, 0, 488, 16, {210, 80, 468, 96}},   {Slot::Steps, 1, 488, 18, {210, 100, 478, 118}},
    {Slot::Steps, 4, 488, 18, {210, 154, 478, 172}}, {Slot::Steps, 2, 488, 16, {210, 116, 478, 132}},
    {Slot::Status, 0, 488, 29, {0, 280, 488, 310}},  {Slot::Detail, 0, 488, 24, {0, 320, 488, 345}},
    {Slot::Title, 0, 600, 16, {210, 80, 580, 96}},   {Slot::Steps, 3, 600, 10, {210, 120, 590, 130}},
    {Slot::Status, 0, 600, 29, {0, 280, 600, 310}},
};

TEST(SplashLayout, LineRectangles) {
  for (const auto& c : kRects) {
    const Rect r = lineRect(c.slot, c.step, c.width, c.lineHeight);
    EXPECT_EQ(r, c.rect) << "slot " << static_cast<int>(c.slot) << " step " << c.step << " width " << c.width << ": ("
                         << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
  }
}

TEST(SplashLayout, FitBoxesAndMeasuringOrder) {
  const struct {
    Slot slot;
    Extent box;
  } boxes[] = {
      {Slot::Title, {258, 16}}, {Slot::Steps, {268, 68}}, {Slot::Status, {428, 30}}, {Slot::Detail, {428, 25}}};
  // At width 488 the title and steps boxes match their rectangles' widths, 258 and 268, while
  // status and detail both get 428.
  for (const auto& b : boxes) {
    EXPECT_EQ(fitBox(b.slot, 488).cx, b.box.cx) << static_cast<int>(b.slot);
    EXPECT_EQ(fitBox(b.slot, 488).cy, b.box.cy) << static_cast<int>(b.slot);
  }

  Texts texts;
  texts.steps = {"one", "two", nullptr, "four"};
  // Steps are measured in the order 2, 3, 4, 1, and an unset step is measured as an empty string.
  EXPECT_EQ(measuredTexts(Slot::Steps, texts), (std::vector<std::string>{"two", "", "four", "one"}));
  EXPECT_EQ(measuredTexts(Slot::Title, texts), std::vector<std::string>{""}) << "an unset title counts as empty";
}

}  // namespace
