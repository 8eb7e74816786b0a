#include "splash_layout.h"

namespace vrelok {
namespace splash {
namespace {

constexpr int kFirstPoints = 8, kPointStep = 2;
// Sizes only grow while the widest text still fits; a measurer whose widths
// stop growing (a font that could not be made measures every size alike) would
// never overflow, so the search ends here.
constexpr int kLargestPoints = 72;

// Left edge of the title and step lines: right of the picture's emblem.
constexpr int kTextLeft = 210;

int index(Slot slot) { return static_cast<int>(slot); }

const char* orEmpty(const char* text) { return text ? text : ""; }

unsigned flagsOf(Slot slot) { return slot == Slot::Title || slot == Slot::Steps ? kLeftLine : kCentredLine; }

std::vector<Line> linesOf(Slot slot, const Texts& texts, int width, int lineHeight) {
  std::vector<Line> lines;
  auto add = [&](const char* text, int step) {
    if (text && *text) lines.push_back({text, lineRect(slot, step, width, lineHeight), flagsOf(slot)});
  };
  switch (slot) {
    case Slot::Title:
      add(texts.title, 0);
      break;
    case Slot::Steps:
      for (int k = 1; k <= 4; ++k) add(texts.steps[k - 1], k);
      break;
    case Slot::Status:
      if (texts.status) add(texts.status->c_str(), 0);
      break;
    case Slot::Detail:
      if (texts.detail) add(texts.detail->c_str(), 0);
      break;
  }
  return lines;
}

}  // namespace

Fit fitTexts(const std::vector<std::string>& texts, Extent box, const Measure& measure) {
  if (texts.empty()) return Fit{};
  const int lineLimit = box.cy / static_cast<int>(texts.size());
  // Widest width so far, its height, and the height of the widest before it;
  // all three carry over from one size to the next.
  int widest = 0, height = 0, heightBefore = 0;
  for (int points = kFirstPoints;; points += kPointStep) {
    for (const Extent& e : measure(points, texts)) {
      if (e.cx > widest) {
        heightBefore = height;
        widest = e.cx;
        height = e.cy;
      }
    }
    if (widest > box.cx || height > lineLimit) return {heightBefore, points - kPointStep};
    // Every text is empty and would never overflow: nothing to fit yet. The
    // slot stays unfitted, so the first paint that has a text of it fits it.
    if (widest == 0) return Fit{};
    if (points >= kLargestPoints) return {height, points};
  }
}

std::vector<std::string> measuredTexts(Slot slot, const Texts& texts) {
  switch (slot) {
    case Slot::Title:
      return {orEmpty(texts.title)};
    case Slot::Steps:
      return {orEmpty(texts.steps[1]), orEmpty(texts.steps[2]), orEmpty(texts.steps[3]), orEmpty(texts.steps[0])};
    case Slot::Status:
      return {texts.status ? *texts.status : std::string()};
    case Slot::Detail:
      return {texts.detail ? *texts.detail : std::string()};
  }
  return {};
}

Extent fitBox(Slot slot, int width) {
  switch (slot) {
    case Slot::Title:
      return {width - 230, 16};
    case Slot::Steps:
      return {width - 220, 68};
    case Slot::Status:
      return {width - 60, 30};
    case Slot::Detail:
      return {width - 60, 25};
  }
  return {};
}

Rect lineRect(Slot slot, int step, int width, int lineHeight) {
  switch (slot) {
    case Slot::Title:
      return {kTextLeft, 80, width - 20, 96};
    case Slot::Steps:
      return {kTextLeft, 100 + (step - 1) * lineHeight, width - 10, 100 + step * lineHeight};
    case Slot::Status:  // below a 246-row picture: clipped away
      return {0, 280, width, 310};
    case Slot::Detail:
      return {0, 320, width, 345};
  }
  return {};
}

void paintSlots(const Texts& texts, Fits& fits, int width, TextPainter& painter) {
  const Measure measure = [&painter](int points, const std::vector<std::string>& t) {
    return painter.measure(points, t);
  };
  for (Slot slot : {Slot::Title, Slot::Steps, Slot::Status, Slot::Detail}) {
    if ((slot == Slot::Status && !texts.status) || (slot == Slot::Detail && !texts.detail)) continue;
    Fit& fit = fits[index(slot)];
    if (!fit.known()) fit = fitTexts(measuredTexts(slot, texts), fitBox(slot, width), measure);
    if (!fit.known()) continue;
    const std::vector<Line> lines = linesOf(slot, texts, width, fit.lineHeight);
    if (!lines.empty()) painter.draw(slot, fit.points, lines);
  }
}

}  // namespace splash
}  // namespace vrelok
