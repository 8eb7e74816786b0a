// The progress window on the screen (Windows; under Wine with a display): what
// a user sees of it, as the window draws itself, over a main window that stands
// for the host's. The picture is left beside the test program. Nothing here
// depends on what else is on the desktop: windows are looked for among the
// test's own, activation is the test thread's own, and the pixels come from
// the window itself, not from a screen that another window could cover.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform.h"
#include "splash_backend.h"
#include "splash_class.h"
#include "splash_screen.h"
#include "text_win32.h"
#include "window.h"

using vrelok::CSplashScreen;
namespace splash = vrelok::splash;

namespace {

const int kWidth = 488, kHeight = 246;

// A visible top-level window of the thread with that class (and title), or null.
struct WindowSearch {
  const wchar_t* className;
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK matchWindow(HWND w, LPARAM searchAddress) {
  auto* search = reinterpret_cast<WindowSearch*>(searchAddress);
  wchar_t name[64] = {}, title[64] = {};
  GetClassNameW(w, name, 64);
  GetWindowTextW(w, title, 64);
  if (!IsWindowVisible(w) || lstrcmpW(name, search->className) != 0 ||
      (search->title && lstrcmpW(title, search->title) != 0))
    return TRUE;
  search->found = w;
  return FALSE;
}

HWND threadWindow(DWORD thread, const wchar_t* className, const wchar_t* title = nullptr) {
  WindowSearch search{className, title, nullptr};
  EnumThreadWindows(thread, &matchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND shownSplash() { return threadWindow(GetCurrentThreadId(), L"SplashScreen"); }

bool isWhite(uint32_t p) { return (p >> 16 & 0xFF) >= 0xD0 && (p >> 8 & 0xFF) >= 0xD0 && (p & 0xFF) >= 0xD0; }

bool inside(const splash::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

int whitePixelsIn(const platform::Capture& c, const splash::Rect& r) {
  int n = 0;
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, c.height); ++y)
    for (int x = std::max(r.left, 0); x < std::min(r.right, c.width); ++x) n += isWhite(c.at(x, y));
  return n;
}

// The title and the four step lines where the window puts them.
std::vector<std::pair<std::string, splash::Rect>> textLines() {
  const int h = splash::fits()[static_cast<int>(splash::Slot::Steps)].lineHeight;
  std::vector<std::pair<std::string, splash::Rect>> lines = {
      {"title", splash::lineRect(splash::Slot::Title, 0, kWidth, h)}};
  for (int k = 1; k <= 4; ++k)
    lines.push_back({"step " + std::to_string(k), splash::lineRect(splash::Slot::Steps, k, kWidth, h)});
  return lines;
}

// Reads the text of the error box shown on the test's thread and answers it
// with OK. Gives up after a while, so a box that never comes fails the test
// instead of hanging it. Only the test thread's box: another program's "Error"
// box on the desktop is none of its business.
class ErrorBox {
 public:
  ErrorBox() : owner_(GetCurrentThreadId()), watcher_([this] { watch(); }) {}
  ~ErrorBox() { stop(); }
  std::string text() {
    stop();
    return text_;
  }

 private:
  void stop() {
    done_ = true;
    if (watcher_.joinable()) watcher_.join();
  }
  void watch() {
    for (int i = 0; i < 500 && !done_; ++i, Sleep(20)) {
      HWND box = threadWindow(owner_, L"#32770", L"Error");
      if (!box) continue;
      EnumChildWindows(box, &collect, reinterpret_cast<LPARAM>(&text_));
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      return;
    }
  }
  static BOOL CALLBACK collect(HWND child, LPARAM out) {
    wchar_t kind[16] = {}, text[256] = {};
    GetClassNameW(child, kind, 16);
    if (lstrcmpiW(kind, L"Static") == 0 && GetWindowTextW(child, text, 256) > 0)
      *reinterpret_cast<std::string*>(out) += platform::narrow(text);
    return TRUE;
  }

  std::string text_;
  std::atomic<bool> done_{false};
  const DWORD owner_;
  std::thread watcher_;
};

class SplashWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.handle());
    CSplashScreen::SetTitleText("STRPENÍ PROSÍM");
    CSplashScreen::SetStepText(1, "Inicializace procesu ... 100%");
    CSplashScreen::SetStepText(2, "Vytváření jazykové verze ... 100%");
    CSplashScreen::SetStepText(3, "Doplnění obrázků nápovědy ...");
    CSplashScreen::SetStepText(4, "Lokalizace CAM prostředí ....");
  }
  void TearDown() override {
    splash::resetForTests();
    vrelok::unregisterSplashWindowClass();
  }

  // Opens the progress window over the host's, as when the user has just
  // pressed the host's button: the host's window is made the active window of
  // this thread, which is what the progress window centres over. Activation is
  // the thread's own state, and a change of the foreground elsewhere reaches
  // it only when the thread next reads its messages, which nothing does before
  // the window opens: other programs' windows cannot move it.
  void showOverHost() {
    SetActiveWindow(static_cast<HWND>(host.handle()));
    EXPECT_EQ(GetActiveWindow(), static_cast<HWND>(host.handle())) << "the host's window is the active one";
    CSplashScreen::ShowDetail("  ");
  }

  void expectCentredOverHost(HWND w) {
    RECT h{}, s{};
    GetWindowRect(static_cast<HWND>(host.handle()), &h);
    GetWindowRect(w, &s);
    EXPECT_EQ(s.right - s.left, kWidth);
    EXPECT_EQ(s.bottom - s.top, kHeight);
    EXPECT_EQ(s.left, h.left + (h.right - h.left) / 2 - kWidth / 2);
    EXPECT_EQ(s.top, h.top + (h.bottom - h.top) / 2 - kHeight / 2);
  }

  platform::HostWindow host{"fusion-sim — simulated host", 1100, 700};
};

TEST_F(SplashWindow, ShowsTheTitleAndFourStepLinesInWhiteOverThePicture) {
  showOverHost();
  HWND w = shownSplash();
  ASSERT_TRUE(w);
  expectCentredOverHost(w);
  EXPECT_TRUE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetWindowLongW(w, GWL_STYLE) & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), static_cast<LONG>(WS_POPUP));

  const platform::Capture shot = platform::renderWindow(w);
  ASSERT_TRUE(shot);
  const std::string file = platform::executableDirectory() + "/splash_window.bmp";
  EXPECT_TRUE(platform::saveBmp(shot, file)) << file;

  // The picture: the emblem's flag, white over red, on a dark background.
  EXPECT_TRUE(isWhite(shot.at(104, 80)));
  const uint32_t red = shot.at(120, 160);
  EXPECT_TRUE((red >> 16 & 0xFF) > 150 && (red >> 8 & 0xFF) < 80) << std::hex << red;
  EXPECT_LT(shot.at(300, 220) >> 16 & 0xFF, 60u);

  for (const auto& line : textLines()) EXPECT_GT(whitePixelsIn(shot, line.second), 20) << line.first;
  // Nothing else is white right of the emblem: the status and detail lines lie
  // below the picture and are clipped away.
  const auto lines = textLines();
  int stray = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 210; x < shot.width; ++x) {
      bool inLine = false;
      for (const auto& line : lines) inLine = inLine || inside(line.second, x, y);
      stray += !inLine && isWhite(shot.at(x, y));
    }
  EXPECT_EQ(stray, 0);
}

TEST_F(SplashWindow, AKeyOrAClickClosesItAndTheNextCallOpensItAgain) {
  const struct {
    const char* what;
    UINT message;
  } closers[] = {{"left click", WM_LBUTTONDOWN},
                 {"right click", WM_RBUTTONDOWN},
                 {"middle click", WM_MBUTTONDOWN},
                 {"key", WM_KEYDOWN},
                 {"system key", WM_SYSKEYDOWN},
                 {"click on the frame", WM_NCLBUTTONDOWN},
                 {"right click on the frame", WM_NCRBUTTONDOWN},
                 {"middle click on the frame", WM_NCMBUTTONDOWN}};
  for (const auto& c : closers) {
    showOverHost();
    HWND w = shownSplash();
    ASSERT_TRUE(w) << c.what;
    expectCentredOverHost(w);
    PostMessageW(w, c.message, 0, 0);
    CSplashScreen::ShowDetail("  ");  // its message pump takes the click or key
    EXPECT_FALSE(IsWindow(w)) << c.what;
    EXPECT_EQ(shownSplash(), nullptr) << c.what;
  }

  showOverHost();
  HWND w = shownSplash();
  ASSERT_TRUE(w);
  PostMessageW(w, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
  CSplashScreen::ShowDetail("  ");
  EXPECT_TRUE(IsWindowVisible(w)) << "moving the mouse over it does not close it";
  const platform::Capture shot = platform::renderWindow(w);
  ASSERT_TRUE(shot);
  for (const auto& line : textLines()) EXPECT_GT(whitePixelsIn(shot, line.second), 20) << line.first;
}

LRESULT CALLBACK refuseSplashWindows(int code, WPARAM wp, LPARAM lp) {
  wchar_t name[32] = {};
  if (code == HCBT_CREATEWND && GetClassNameW(reinterpret_cast<HWND>(wp), name, 32) && !lstrcmpW(name, L"SplashScreen"))
    return 1;
  return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(SplashWindow, WindowErrorsAreShownAndTheNextCallTriesAgain) {
  HINSTANCE hostModule = GetModuleHandleW(nullptr);
  struct Case {
    const char* what;
    std::function<void()> break_, mend;
    const char* message;
  };
  HHOOK hook = nullptr;
  const Case cases[] = {
      {"the class name is taken",
       [&] {
         WNDCLASSEXW wc{};
         wc.cbSize = sizeof(wc);
         wc.lpfnWndProc = &DefWindowProcW;
         wc.hInstance = hostModule;
         wc.lpszClassName = L"SplashScreen";
         ASSERT_TRUE(RegisterClassExW(&wc));
       },
       [&] { UnregisterClassW(L"SplashScreen", hostModule); }, "Failed to register class - error 1410"},
      {"the window is refused",
       [&] { hook = SetWindowsHookExW(WH_CBT, &refuseSplashWindows, nullptr, GetCurrentThreadId()); },
       [&] { UnhookWindowsHookEx(hook); }, "Failed to create window- error [0-9]+"},
  };
  for (const auto& c : cases) {
    c.break_();
    std::string shown;
    {
      ErrorBox box;
      CSplashScreen::ShowDetail("  ");
      shown = box.text();
    }
    EXPECT_TRUE(std::regex_match(shown, std::regex(c.message))) << c.what << ": \"" << shown << "\"";
    EXPECT_EQ(shownSplash(), nullptr) << c.what;
    c.mend();
    CSplashScreen::ShowDetail("  ");
    EXPECT_TRUE(shownSplash()) << c.what;
    CSplashScreen::Hide();
  }
}

}  // namespace
