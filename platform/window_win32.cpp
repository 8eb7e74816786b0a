#include <windows.h>

#include <cstdio>

#include "gdi_win32.h"
#include "text_win32.h"
#include "window.h"

namespace platform {

void* findVisibleWindow(const std::string& className) {
  HWND w = FindWindowW(widen(className).c_str(), nullptr);
  return w && IsWindowVisible(w) ? w : nullptr;
}

namespace {

// The window's rectangle as a top-down 32-bit section, filled by draw(memory
// DC, window rectangle), so the section's bits are the capture's pixels row by row.
template <typename Draw>
Capture grab(void* window, Draw draw) {
  HWND w = static_cast<HWND>(window);
  RECT r{};
  if (!w || !IsWindowVisible(w) || !GetWindowRect(w, &r)) return {};
  Capture c;
  c.width = r.right - r.left;
  c.height = r.bottom - r.top;
  if (c.width <= 0 || c.height <= 0) return {};

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = c.width;
  info.bmiHeader.biHeight = -c.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  UniqueScreenDc screen(GetDC(nullptr));
  UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
  void* bits = nullptr;
  UniqueBitmap section(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!screen || !memory || !section || !bits) return {};
  {
    Selection selected(memory.get(), section.get());
    if (!draw(memory.get(), r, screen.get())) return {};
  }
  GdiFlush();
  const auto* p = static_cast<const uint32_t*>(bits);
  c.pixels.assign(p, p + static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
  for (auto& px : c.pixels) px &= 0xFFFFFF;
  return c;
}

}  // namespace

Capture captureWindow(void* window) {
  return grab(window, [](HDC memory, const RECT& r, HDC screen) {
    return BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY | CAPTUREBLT) != 0;
  });
}

Capture renderWindow(void* window) {
  return grab(window, [window](HDC memory, const RECT&, HDC) {
    return PrintWindow(static_cast<HWND>(window), memory, 0) != 0;
  });
}

bool saveBmp(const Capture& capture, const std::string& path) {
  const std::string bytes = encodeBmp(capture);
  if (bytes.empty()) return false;
  const std::wstring target = widen(path), temporary = target + L".tmp";
  FILE* f = _wfopen(temporary.c_str(), L"wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

struct HostWindow::Impl {
  HWND window = nullptr;
  std::vector<std::wstring> lines;
  UniqueFont font;

  static LRESULT CALLBACK procedure(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_NCCREATE) {
      auto* self = static_cast<Impl*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
      SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Impl*>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (message == WM_PAINT && self) {
      self->paint(w);
      return 0;
    }
    if (message == WM_NCDESTROY && self) self->window = nullptr;
    return DefWindowProcW(w, message, wp, lp);
  }

  void paint(HWND w) {
    Painting painting(w);
    Selection selected(painting.dc(), font.get());
    SetBkMode(painting.dc(), TRANSPARENT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(painting.dc(), &metrics);
    int y = 16;
    for (const auto& line : lines) {
      TextOutW(painting.dc(), 16, y, line.c_str(), static_cast<int>(line.size()));
      y += metrics.tmHeight + 2;
    }
  }
};

HostWindow::HostWindow(const std::string& title, int width, int height) : impl_(std::make_unique<Impl>()) {
  const wchar_t* const kClass = L"FusionSimHost";
  HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &Impl::procedure;
  wc.hInstance = module;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kClass;
  RegisterClassExW(&wc);  // fails harmlessly when an earlier host window registered it

  LOGFONTW lf{};
  lf.lfHeight = -13;
  lstrcpynW(lf.lfFaceName, L"Arial", LF_FACESIZE);
  impl_->font.reset(CreateFontIndirectW(&lf));

  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  impl_->window = CreateWindowExW(0, kClass, widen(title).c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width,
                                  height, nullptr, nullptr, module, impl_.get());
  if (!impl_->window) return;
  // The host's main window is the one the user works in: foreground and active.
  ShowWindow(impl_->window, SW_SHOW);
  SetForegroundWindow(impl_->window);
  SetActiveWindow(impl_->window);
  UpdateWindow(impl_->window);
  pumpMessages();
}

HostWindow::~HostWindow() {
  if (impl_->window) DestroyWindow(impl_->window);
  pumpMessages();
}

void HostWindow::setLines(const std::vector<std::string>& lines) {
  impl_->lines.clear();
  for (const auto& line : lines) impl_->lines.push_back(widen(line));
  if (impl_->window) InvalidateRect(impl_->window, nullptr, TRUE);
}

void HostWindow::pumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void* HostWindow::handle() const { return impl_->window; }

}  // namespace platform
