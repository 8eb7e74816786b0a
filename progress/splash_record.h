#pragma once
// What the headless progress window (native build) would have put on the
// screen, for tests.
// Text is measured by a fixed rule, so sizes and places can be worked out by
// hand: width = bytes × points / 2, height = points × 4 / 3 (whole pixels).
#include <string>
#include <vector>

#include "splash_layout.h"
#include "splash_screen.h"

namespace vrelok {
namespace splash {
namespace record {

// The headless window stands for the real picture: it takes its size.
constexpr int kPictureWidth = 488, kPictureHeight = 246;

Extent measureText(const std::string& text, int points);

struct Draw {
  Slot slot;
  std::string text;
  Rect rect;
  unsigned flags;
  int points;
  bool visible;  // some of the rectangle lies inside the window
};

struct Screen {
  bool open = false;      // a window is on the screen
  int windowsOpened = 0;  // creations so far
  int paints = 0;
  int sizesMeasured = 0;  // font sizes the fits tried, over all slots
  std::vector<Draw> lastPaint;
  std::vector<std::string> detailsShown;  // the detail line of every paint, in order
};

const Screen& screen();
// Forgets what was recorded; the window and the texts stay as they are.
void clear();
// The user clicks the window; the next show call's message pump takes the click.
void click();

}  // namespace record
}  // namespace splash
}  // namespace vrelok
