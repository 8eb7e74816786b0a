#pragma once
// The progress window: a borderless, always-on-top picture window shown over
// the host's main window while the translation is installed. There is at most
// one per process; every call repaints it and serves its own waiting messages
// before it returns (no thread, no timer). Texts are UTF-8.
#include <memory>

namespace vrelok {
namespace splash {
class Window;
}

class CSplashScreen {
 public:
  // Held by reference: pass texts of static lifetime. Shown from the next repaint.
  static void SetTitleText(const char* text);
  // n = 1 to 4; "" leaves the line blank.
  static void SetStepText(int n, const char* text);
  // Replaces the status line (and clears the detail line), then shows the window.
  static void ShowStatus(const char* text);
  // Replaces the detail line, then shows the window.
  static void ShowDetail(const char* text);
  // Closes the window; without one, does nothing.
  static void Hide();

  virtual ~CSplashScreen();
  CSplashScreen(const CSplashScreen&) = delete;
  CSplashScreen& operator=(const CSplashScreen&) = delete;

 private:
  CSplashScreen();
  static void Show();

  std::unique_ptr<splash::Window> window_;
};

}  // namespace vrelok
