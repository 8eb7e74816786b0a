// The progress window on Windows: a popup of the picture's size over the
// active window, drawn with GDI; texts go through the W functions as UTF-16.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gdi_win32.h"
#include "splash_backend.h"
#include "splash_class.h"
#include "splash_screen.h"
#include "text_win32.h"

namespace vrelok {
namespace splash {
namespace {

// Line flags go to DrawTextW unchanged, so the layout's constants must equal DrawText's.
static_assert(kLeftLine == (DT_SINGLELINE | DT_VCENTER), "DrawText's flags");
static_assert(kCentredLine == (DT_SINGLELINE | DT_VCENTER | DT_CENTER), "DrawText's flags");

const wchar_t kClassName[] = L"SplashScreen";
constexpr int kPictureId = 109;

// Set by the first successful registration, emptied when the class goes.
ATOM classAtom = 0;

// Declared ahead because codeModule takes its address.
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wp, LPARAM lp);

// The module this code is linked into holds the picture: Vrelok.dll in the
// host, the test program in the tests. GetModuleHandle(NULL) would be the host.
HMODULE codeModule() {
  HMODULE module = nullptr;
  // Any address inside the module identifies it; with UNCHANGED_REFCOUNT no reference is taken, so
  // nothing needs freeing.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&windowProcedure), &module);
  return module;
}

void errorBox(const char* format, DWORD error) {
  char text[64];
  // The message is cut to 63 bytes, and the error code is printed as a signed int.
  std::snprintf(text, sizeof text, format, static_cast<int>(error));
  MessageBoxW(nullptr, platform::widen(text).c_str(), L"Error", MB_OK | MB_ICONERROR);
}

// Without the picture both read 0: the window is then created empty.
SIZE pictureSize(HBITMAP picture) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];  // room, should a colour table come back with the header
  } info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  platform::UniqueScreenDc screen(GetDC(nullptr));
  // With no scan lines and no bits buffer, GetDIBits only fills the header, giving width and
  // height.
  GetDIBits(screen.get(), picture, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  return {info.header.biWidth, info.header.biHeight};
}

platform::UniqueFont arial(HDC dc, int points) {
  LOGFONTW font{};
  // Points become pixels at the DC's vertical resolution: 10 points at 96 DPI gives MulDiv(10, 96,
  // 72) = 13, negated to ask for character height.
  font.lfHeight = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
  lstrcpynW(font.lfFaceName, L"Arial", LF_FACESIZE);
  return platform::UniqueFont(CreateFontIndirectW(&font));
}

class GdiPainter : public TextPainter {
 public:
  explicit GdiPainter(HDC dc) : dc_(dc) {}

  std::vector<Extent> measure(int points, const std::vector<std::string>& texts) override {
    // A font is made and selected for each size the fit tries; texts are widened so the extents
    // are those of the UTF-16 text that is drawn.
    platform::UniqueFont font = arial(dc_, points);
    platform::Selection selected(dc_, font.get());
    std::vector<Extent> extents;
    for (const auto& text : texts) {
      const std::wstring wide = platform::widen(text);
      SIZE size{};
      GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
      extents.push_back({size.cx, size.cy});
    }
    return extents;
  }

  void draw(Slot, int points, const std::vector<Line>& lines) override {
    platform::UniqueFont font = arial(dc_, points);
    platform::Selection selected(dc_, font.get());
    // White and without background, over the picture that paintOn copied first.
    SetTextColor(dc_, RGB(255, 255, 255));
    SetBkMode(dc_, TRANSPARENT);
    for (const Line& line : lines) {
      const std::wstring wide = platform::widen(line.text);
      RECT r{line.rect.left, line.rect.top, line.rect.right, line.rect.bottom};
      DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &r, line.flags);
    }
  }

 private:
  HDC dc_;
};

class Win32Window : public Window {
 public:
  explicit Win32Window(platform::UniqueBitmap picture) : picture_(std::move(picture)) {}

  void attach(HWND window) { window_ = window; }

  void show() override {
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    // Invalidates without erasing; the message loop in CSplashScreen::Show serves the resulting
    // WM_PAINT.
    InvalidateRect(window_, nullptr, FALSE);
  }

  bool dispatchOneMessage() override {
    MSG message;
    // Only this window's messages are taken; others of the thread stay queued.
    if (!PeekMessageW(&message, window_, 0, 0, PM_REMOVE)) return false;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
  }

  // WM_NCDESTROY, sent during this call, runs windowGone, which deletes the CSplashScreen owning
  // this object: nothing may touch members after DestroyWindow returns.
  void destroy() override { DestroyWindow(window_); }

  void paint() {
    platform::Painting painting(window_);
    paintOn(painting.dc());
  }

  // Also what a WM_PRINT asks for (PrintWindow, thumbnails, magnifiers): the
  // same picture and texts in the caller's device context.
  void paintOn(HDC dc) {
    // The text slots are laid out for the picture's width.
    const SIZE size = pictureSize(picture_.get());
    {
      platform::UniqueMemoryDc memory(CreateCompatibleDC(dc));
      platform::Selection selected(memory.get(), picture_.get());
      // The picture goes down first so the texts land on top of it.
      BitBlt(dc, 0, 0, size.cx, size.cy, memory.get(), 0, 0, SRCCOPY);
    }
    GdiPainter painter(dc);
    paintTexts(painter, size.cx);
  }

 private:
  HWND window_ = nullptr;
  platform::UniqueBitmap picture_;
};

// Null until WM_NCCREATE stores the window, and again once WM_NCDESTROY clears it.
Win32Window* windowOf(HWND window) { return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_NCCREATE: {
      // attach sets the handle before CreateWindowExW returns, so a paint during creation already
      // has it.
      if (auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams)) {
        self->attach(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
      }
      break;
    }
    case WM_PAINT:
      if (Win32Window* self = windowOf(window)) {
        self->paint();
        return 0;
      }
      break;
    case WM_PRINTCLIENT:
      if (Win32Window* self = windowOf(window)) {
        // The wParam is the target DC; drawing there gives the same picture and texts as a normal
        // paint.
        self->paintOn(reinterpret_cast<HDC>(wp));
        return 0;
      }
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      // Any key or mouse press closes the window; once Hide returns, the window and the
      // CSplashScreen instance are gone.
      CSplashScreen::Hide();
      return 0;
    case WM_NCDESTROY:
      // Cleared first so no later message reaches the deleted Win32Window.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      windowGone();
      return 0;
  }
  return DefWindowProcW(window, message, wp, lp);
}

bool registerClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &windowProcedure;
  // Registered under the process's main module, not codeModule(); unregisterSplashWindowClass
  // removes it from there.
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kClassName;
  classAtom = RegisterClassExW(&wc);
  // On failure classAtom stays 0, so the next openWindow tries to register again.
  if (!classAtom) errorBox("Failed to register class - error %d", GetLastError());
  return classAtom != 0;
}

// Halves truncate toward zero. Without an active window the screen's work area
// stands in for it.
POINT centreOver(HWND active, SIZE size) {
  RECT r{};
  if (!active || !GetWindowRect(active, &r)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  // Centre of the rectangle minus half the size: a 1000×800 window at (100, 50) and a 488×246
  // picture give (600 − 244, 450 − 123) = (356, 327).
  return {r.left + (r.right - r.left) / 2 - size.cx / 2, r.top + (r.bottom - r.top) / 2 - size.cy / 2};
}

}  // namespace

std::unique_ptr<Window> openWindow() {
  // A picture that fails to load reads as 0×0, and the window is then still made, empty.
  platform::UniqueBitmap picture(LoadBitmapW(codeModule(), MAKEINTRESOURCEW(kPictureId)));
  const SIZE size = pictureSize(picture.get());
  // Registers only while no atom is held from an earlier registration.
  if (!classAtom && !registerClass()) return nullptr;

  const POINT at = centreOver(GetActiveWindow(), size);
  auto window = std::make_unique<Win32Window>(std::move(picture));
  // The Win32Window is the creation parameter; WS_VISIBLE shows the popup at once.
  HWND created = CreateWindowExW(0, kClassName, L"", WS_POPUP | WS_VISIBLE, at.x, at.y, size.cx, size.cy, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), window.get());
  if (!created) {
    errorBox("Failed to create window- error %d", GetLastError());
    // The Win32Window and its picture are released on return.
    return nullptr;
  }
  // Topmost, so it stays above the host's windows.
  SetWindowPos(created, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return window;
}

}  // namespace splash

// classAtom is cleared only when unregistering succeeds, so a failed call leaves the next
// openWindow using the registered class.
void unregisterSplashWindowClass() {
  // Registered under the host's main module, so that is where it is removed.
  if (UnregisterClassW(splash::kClassName, GetModuleHandleW(nullptr))) splash::classAtom = 0;
}

}  // namespace vrelok
