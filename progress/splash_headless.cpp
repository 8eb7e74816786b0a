// The progress window without a screen (the native build): every paint is
// recorded as the lines the real window would draw, where and at which size.
#include "splash_backend.h"
#include "splash_class.h"
#include "splash_record.h"
#include "splash_screen.h"

namespace vrelok {
namespace splash {
namespace record {
namespace {

Screen recorded;
bool clickWaiting = false;

bool insideWindow(const Rect& r) {
  return r.left < kPictureWidth && r.right > 0 && r.top < kPictureHeight && r.bottom > 0;
}

class RecordingPainter : public TextPainter {
 public:
  std::vector<Extent> measure(int points, const std::vector<std::string>& texts) override {
    ++recorded.sizesMeasured;
    std::vector<Extent> extents;
    for (const auto& text : texts) extents.push_back(measureText(text, points));
    return extents;
  }
  void draw(Slot slot, int points, const std::vector<Line>& lines) override {
    for (const Line& line : lines) {
      recorded.lastPaint.push_back({slot, line.text, line.rect, line.flags, points, insideWindow(line.rect)});
      if (slot == Slot::Detail) recorded.detailsShown.push_back(line.text);
    }
  }
};

void paint() {
  ++recorded.paints;
  recorded.lastPaint.clear();
  RecordingPainter painter;
  paintTexts(painter, kPictureWidth);
}

class HeadlessWindow : public Window {
 public:
  // As on the screen: a new window needs its first paint, the show call's
  // repaint request is served by the message pump, and a click waiting in the
  // queue comes before the repaint.
  void show() override {
    if (dirty_) paint();
    dirty_ = true;
  }
  bool dispatchOneMessage() override {
    if (clickWaiting) {
      clickWaiting = false;
      CSplashScreen::Hide();
      return true;
    }
    if (!dirty_) return false;
    dirty_ = false;
    paint();
    return true;
  }
  void destroy() override {
    recorded.open = false;
    clickWaiting = false;
    windowGone();
  }

 private:
  bool dirty_ = true;
};

}  // namespace

Extent measureText(const std::string& text, int points) {
  return {static_cast<int>(text.size()) * points / 2, points * 4 / 3};
}

const Screen& screen() { return recorded; }

void clear() {
  const bool open = recorded.open;
  recorded = Screen{};
  recorded.open = open;
}

void click() {
  if (recorded.open) clickWaiting = true;
}

}  // namespace record

std::unique_ptr<Window> openWindow() {
  ++record::recorded.windowsOpened;
  record::recorded.open = true;
  return std::make_unique<record::HeadlessWindow>();
}

}  // namespace splash

// Headless windows register no class.
void unregisterSplashWindowClass() {}

}  // namespace vrelok
