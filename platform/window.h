#pragma once
// Top-level windows as a person sees them on the screen, for the simulated host
// and the window tests: a main window that stands for the host's, finding a
// window by its class, and saving what the screen shows of it. POSIX has no
// windows here: nothing is found or opened there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Pixels as 0xRRGGBB, rows from the top.
struct Capture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
  explicit operator bool() const { return width > 0 && height > 0; }
};

// A visible top-level window of the class, or null.
void* findVisibleWindow(const std::string& className);

// What the screen shows over the window's rectangle, whatever covers it; an
// empty capture when the window is gone or not visible.
Capture captureWindow(void* window);

// What the window draws of itself (PrintWindow), whatever lies over it on the
// screen; an empty capture when the window is gone or not visible.
Capture renderWindow(void* window);

// A 24-bit BMP file of the capture; the file is replaced at once, never seen half written.
bool saveBmp(const Capture& capture, const std::string& path);
std::string encodeBmp(const Capture& capture);

// From now on, every text the loaded module draws with DrawTextW is passed to
// report (its UTF-8 text and the left and top of its rectangle) on the drawing
// thread before it is drawn, through the module's own imports, so the module
// needs no change for it; measuring calls (DT_CALCRECT) are not passed. One
// report serves every watched module. False when the module does not import
// DrawTextW, and always on POSIX, where nothing is drawn.
using DrawnText = std::function<void(const std::string& text, int left, int top)>;
bool watchDrawnTexts(void* module, DrawnText report);

// A plain main window, centred on the screen and active, that paints a few
// lines of text. Closed when destroyed.
class HostWindow {
 public:
  HostWindow(const std::string& title, int width, int height);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // Shown from the next paint.
  void setLines(const std::vector<std::string>& lines);
  // Serves every waiting message of the calling thread's windows.
  void pumpMessages();
  void* handle() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
