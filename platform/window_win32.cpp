/*
 * Finds, captures and renders top-level windows, reports the texts a module draws through
 * DrawTextW, writes captures as BMP files and hosts a simple window of text lines. Both capture
 * functions go through grab, which sizes a top-down 32-bit section to the window's rectangle and
 * lets a callback fill it, either by copying the screen or by asking the window to print itself.
 * watchDrawnTexts keeps the reporting callback and the module's original DrawTextW in file-level
 * state, so a later call on an already patched module only replaces the callback. HostWindow
 * passes its Impl as the creation parameter, so the window procedure finds it from WM_NCCREATE on.
 */
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "gdi_win32.h"
#include "text_win32.h"
#include "window.h"

namespace platform {

void* findVisibleWindow(const std::string& className) {
  // FindWindowW matches the class name only, under any title; a hidden match counts as not found.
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
  // GetWindowRect gives screen coordinates including the frame, so a capture covers the whole
  // window, not only its client area.
  if (!w || !IsWindowVisible(w) || !GetWindowRect(w, &r)) return {};
  Capture c;
  c.width = r.right - r.left;
  c.height = r.bottom - r.top;
  if (c.width <= 0 || c.height <= 0) return {};

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = c.width;
  // A negative height makes the section top-down: row 0 is the window's top row, the same order as
  // the capture's pixels.
  info.bmiHeader.biHeight = -c.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  UniqueScreenDc screen(GetDC(nullptr));
  UniqueMemoryDc memory(CreateCompatibleDC(screen.get()));
  void* bits = nullptr;
  UniqueBitmap section(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // Any failed step, including a section without a bits pointer, yields an empty capture.
  if (!screen || !memory || !section || !bits) return {};
  {
    Selection selected(memory.get(), section.get());
    if (!draw(memory.get(), r, screen.get())) return {};
  }
  // GdiFlush completes any batched GDI drawing before the section's memory is read directly.
  GdiFlush();
  const auto* p = static_cast<const uint32_t*>(bits);
  // Width times height in size_t, row by row: a 1920×1080 window gives 2,073,600 pixels.
  c.pixels.assign(p, p + static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
  // The top byte is unused in 32-bit BI_RGB, so clearing it makes every pixel compare as
  // 0x00RRGGBB.
  for (auto& px : c.pixels) px &= 0xFFFFFF;
  return c;
}

}  // namespace

Capture captureWindow(void* window) {
  return grab(window, [](HDC memory, const RECT& r, HDC screen) {
    // Copies what the screen shows at the window's rectangle, so windows lying over it appear in
    // the capture; CAPTUREBLT includes layered windows.
    return BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY | CAPTUREBLT) != 0;
  });
}

Capture renderWindow(void* window) {
  return grab(window, [window](HDC memory, const RECT&, HDC) {
    // PrintWindow has the window draw itself into the memory DC, so covered parts come out as the
    // window paints them; the rectangle and screen DC go unused.
    return PrintWindow(static_cast<HWND>(window), memory, 0) != 0;
  });
}

namespace {

using DrawTextFunction = int(WINAPI*)(HDC, LPCWSTR, int, LPRECT, UINT);
// Set from the first patched slot and kept, so watching again never makes the hook call itself.
DrawTextFunction systemDrawText = nullptr;
DrawnText drawnReport;

// Replaces DrawTextW in the patched module: reports the text at the rectangle's top-left corner,
// then always forwards to the real function. DT_CALCRECT calls only measure and are not reported;
// a negative length means a null-terminated text.
int WINAPI reportedDrawText(HDC dc, LPCWSTR text, int length, LPRECT rect, UINT format) {
  if (drawnReport && text && rect && !(format & DT_CALCRECT))
    drawnReport(narrow(length < 0 ? std::wstring(text) : std::wstring(text, static_cast<size_t>(length))), rect->left,
                rect->top);
  return systemDrawText(dc, text, length, rect, format);
}

// The module's import slot of user32's DrawTextW, found by name, or null.
ULONG_PTR* drawTextSlot(BYTE* base) {
  // Walks the loaded image's headers: DOS header, NT headers at e_lfanew, then the import
  // directory.
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return nullptr;
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name; ++d) {
    // Only user32.dll's descriptor with a name table is searched: after loading, the FirstThunk
    // slots hold addresses and OriginalFirstThunk alone keeps the names.
    if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), "user32.dll") != 0 || !d->OriginalFirstThunk) continue;
    const auto* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
    auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
    // The name table and the slot table run side by side and end at a zero entry; imports by
    // ordinal have no name to match.
    for (; name->u1.AddressOfData; ++name, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "DrawTextW") == 0)
        return reinterpret_cast<ULONG_PTR*>(&slot->u1.Function);
    }
  }
  return nullptr;
}

}  // namespace

bool watchDrawnTexts(void* module, DrawnText report) {
  if (!module) return false;
  ULONG_PTR* slot = drawTextSlot(static_cast<BYTE*>(module));
  if (!slot) return false;
  drawnReport = std::move(report);
  const auto watched = reinterpret_cast<ULONG_PTR>(&reportedDrawText);
  // Already patched: only the callback changed.
  if (*slot == watched) return true;
  if (!systemDrawText) systemDrawText = reinterpret_cast<DrawTextFunction>(*slot);
  // The import table is read-only once the module is loaded.
  DWORD was = 0;
  // The slot's page is made writable for the one write, and its old protection is put back right
  // after.
  if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was)) return false;
  *slot = watched;
  VirtualProtect(slot, sizeof *slot, was, &was);
  return true;
}

bool saveBmp(const Capture& capture, const std::string& path) {
  const std::string bytes = encodeBmp(capture);
  if (bytes.empty()) return false;
  // Writes path + ".tmp" and moves it over the target, so an existing file is only replaced by a
  // complete one; a failed write or close deletes the temporary.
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

  // WM_NCCREATE carries the Impl given to CreateWindowExW and stores it in GWLP_USERDATA; messages
  // before it see a null self and go to DefWindowProcW.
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
    // Clearing the handle keeps the destructor from destroying a window that is already gone.
    if (message == WM_NCDESTROY && self) self->window = nullptr;
    return DefWindowProcW(w, message, wp, lp);
  }

  void paint(HWND w) {
    Painting painting(w);
    Selection selected(painting.dc(), font.get());
    SetBkMode(painting.dc(), TRANSPARENT);
    TEXTMETRICW metrics{};
    GetTextMetricsW(painting.dc(), &metrics);
    // Lines start 16 pixels in from the top-left, each tmHeight + 2 below the last: with a
    // 15-pixel font they sit at y = 16, 33, 50.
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
  // A negative height asks for a 13-pixel character height rather than cell height.
  lf.lfHeight = -13;
  lstrcpynW(lf.lfFaceName, L"Arial", LF_FACESIZE);
  impl_->font.reset(CreateFontIndirectW(&lf));

  // Centred on the primary screen; halves truncate toward zero, and a window larger than the
  // screen gets a negative origin.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  impl_->window = CreateWindowExW(0, kClass, widen(title).c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width,
                                  height, nullptr, nullptr, module, impl_.get());
  if (!impl_->window) return;
  // The host's main window is the one the user works in: foreground and active.
  ShowWindow(impl_->window, SW_SHOW);
  SetForegroundWindow(impl_->window);
  SetActiveWindow(impl_->window);
  UpdateWindow(impl_->window);
  // Serves the first paint and activation messages before the constructor returns.
  pumpMessages();
}

HostWindow::~HostWindow() {
  if (impl_->window) DestroyWindow(impl_->window);
  // Serves whatever messages the destruction left queued for this thread.
  pumpMessages();
}

void HostWindow::setLines(const std::vector<std::string>& lines) {
  impl_->lines.clear();
  for (const auto& line : lines) impl_->lines.push_back(widen(line));
  // Erasing the background keeps the lines of a longer earlier list from staying on; the new lines
  // appear at the next pump.
  if (impl_->window) InvalidateRect(impl_->window, nullptr, TRUE);
}

void HostWindow::pumpMessages() {
  MSG message;
  // Drains every waiting message of the thread, not only this window's, without blocking.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void* HostWindow::handle() const { return impl_->window; }

}  // namespace platform
