// The progress window's class-level operations over its one instance. Drawing
// and the window itself are the backend's (splash_backend.h).
#include "splash_screen.h"

#include <memory>
#include <string>
#include <utility>

#include "splash_backend.h"

namespace vrelok {
namespace {

// One set per loaded module, empty at load. The texts and the fitted sizes
// outlive the windows; the status line goes with each window.
CSplashScreen* instance = nullptr;
splash::Texts texts;
splash::Fits fitResults;

}  // namespace

void CSplashScreen::SetTitleText(const char* text) { texts.title = text; }

void CSplashScreen::SetStepText(int n, const char* text) {
  if (n >= 1 && n <= 4) texts.steps[static_cast<size_t>(n - 1)] = text;
}

void CSplashScreen::ShowStatus(const char* text) {
  texts.status.reset();
  texts.detail.reset();
  if (text) texts.status = std::make_unique<const std::string>(text);
  Show();
}

void CSplashScreen::ShowDetail(const char* text) {
  texts.detail.reset();
  if (text) texts.detail = std::make_unique<const std::string>(text);
  Show();
}

void CSplashScreen::Hide() {
  if (instance) instance->window_->destroy();
}

CSplashScreen::CSplashScreen() = default;

CSplashScreen::~CSplashScreen() { texts.status.reset(); }

void CSplashScreen::Show() {
  if (!instance) {
    std::unique_ptr<CSplashScreen> created(new CSplashScreen);
    created->window_ = splash::openWindow();
    if (!created->window_) return;
    // Owned by the window from here: its last message deletes it.
    instance = created.release();
  }
  instance->window_->show();
  // A click or a key closes the window in here, and the instance goes with it.
  while (instance && instance->window_->dispatchOneMessage()) {
  }
}

namespace splash {

void windowGone() { delete std::exchange(instance, nullptr); }

void paintTexts(TextPainter& painter, int pictureWidth) { paintSlots(texts, fitResults, pictureWidth, painter); }

const Fits& fits() { return fitResults; }

void resetForTests() {
  CSplashScreen::Hide();
  texts = Texts{};
  fitResults = Fits{};
}

}  // namespace splash
}  // namespace vrelok
