#pragma once
// Between the progress window's class-level operations (splash_screen.cpp) and
// its drawing backend: Win32 and GDI on Windows, a recording one elsewhere.
#include <memory>

#include "splash_layout.h"

namespace vrelok {
namespace splash {

// The window on the screen, as the backend keeps it.
class Window {
 public:
  virtual ~Window() = default;
  // Shows it, paints it at once and marks it whole for repainting.
  virtual void show() = 0;
  // Dispatches one of the window's waiting messages; false when none waits. A
  // message may destroy the window, and its owner with it: touch nothing after.
  virtual bool dispatchOneMessage() = 0;
  // Destroys the window; its last message calls windowGone().
  virtual void destroy() = 0;
};

// Loads the picture, registers the window class when needed and creates the
// window centred over the active window. Null, after an error box, on failure.
std::unique_ptr<Window> openWindow();

// The window's last message: the one CSplashScreen goes with it.
void windowGone();
// Draws the texts over the picture, fitting each slot at its first paint.
void paintTexts(TextPainter& painter, int pictureWidth);

// The sizes the slots were fitted to, as the window draws them.
const Fits& fits();
// Back to a freshly loaded module: no window, no texts, nothing fitted. For tests.
void resetForTests();

}  // namespace splash
}  // namespace vrelok
