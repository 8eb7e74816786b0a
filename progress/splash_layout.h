#pragma once
// What the progress window draws over its picture and at which size: the slots,
// their rectangles and the text fit. Needs nothing of the platform but a way to
// measure text, so every backend draws the same lines at the same places.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vrelok {
namespace splash {

enum class Slot { Title, Steps, Status, Detail };
constexpr int kSlotCount = 4;

// DrawText's flag values: one line, centred vertically; kCentredLine also horizontally.
constexpr unsigned kSingleLine = 0x20, kVerticalCentre = 0x04, kHorizontalCentre = 0x01;
constexpr unsigned kLeftLine = kSingleLine | kVerticalCentre;
constexpr unsigned kCentredLine = kLeftLine | kHorizontalCentre;

struct Extent {
  int cx = 0, cy = 0;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// A slot's size: {line height in pixels, font size in points}. {-1, -1} until a
// paint fits the slot; then kept for the life of the module.
struct Fit {
  int lineHeight = -1, points = -1;
  bool known() const { return lineHeight != -1 || points != -1; }
  bool operator==(const Fit& o) const { return lineHeight == o.lineHeight && points == o.points; }
};
using Fits = std::array<Fit, kSlotCount>;

// The texts on show: title and steps are held by reference (static texts of the
// caller), status and detail are the window's own copies.
struct Texts {
  const char* title = nullptr;
  std::array<const char*, 4> steps{};
  std::unique_ptr<const std::string> status, detail;
};

// One text to draw, its rectangle in window pixels and DrawText's flags.
struct Line {
  std::string text;
  Rect rect;
  unsigned flags = 0;
};

// Extents of texts in Arial at a size in points, one per text, in order.
using Measure = std::function<std::vector<Extent>(int points, const std::vector<std::string>& texts)>;

// The largest size, in 2-point steps from 8, at which the widest text fits the
// box's width and its height the box's height shared by the texts.
Fit fitTexts(const std::vector<std::string>& texts, Extent box, const Measure& measure);

// The slot's texts in measuring order (the steps as 2, 3, 4, 1); unset ones are "".
std::vector<std::string> measuredTexts(Slot slot, const Texts& texts);
Extent fitBox(Slot slot, int pictureWidth);
// The rectangle of a slot's line; step is 1 to 4 for the steps and ignored otherwise.
Rect lineRect(Slot slot, int step, int pictureWidth, int lineHeight);

class TextPainter {
 public:
  virtual std::vector<Extent> measure(int points, const std::vector<std::string>& texts) = 0;
  // White Arial at points over the picture, each line in its rectangle.
  virtual void draw(Slot slot, int points, const std::vector<Line>& lines) = 0;

 protected:
  ~TextPainter() = default;
};

// Draws title, steps, then status and detail when they are set. A slot is fitted
// at the first paint that has something of it to draw and keeps that size.
void paintSlots(const Texts& texts, Fits& fits, int pictureWidth, TextPainter& painter);

}  // namespace splash
}  // namespace vrelok
