#pragma once
// Owners of GDI handles and of an object's selection into a device context.
#include <windows.h>

#include "unique_handle.h"

namespace platform {

struct MemoryDcTraits {  // CreateCompatibleDC
  using Handle = HDC;
  static Handle none() { return nullptr; }
  static void close(Handle h) { DeleteDC(h); }
};
using UniqueMemoryDc = Unique<MemoryDcTraits>;

struct ScreenDcTraits {  // GetDC(nullptr)
  using Handle = HDC;
  static Handle none() { return nullptr; }
  static void close(Handle h) { ReleaseDC(nullptr, h); }
};
using UniqueScreenDc = Unique<ScreenDcTraits>;

template <typename T>
struct GdiObjectTraits {
  using Handle = T;
  static Handle none() { return nullptr; }
  static void close(Handle h) { DeleteObject(h); }
};
using UniqueFont = Unique<GdiObjectTraits<HFONT>>;
using UniqueBitmap = Unique<GdiObjectTraits<HBITMAP>>;

// Selects an object into a device context and puts the previous one back. Declare
// it after the object's owner, so the object leaves the context before it is deleted.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~Selection() {
    if (previous_) SelectObject(dc_, previous_);
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// BeginPaint ... EndPaint.
class Painting {
 public:
  explicit Painting(HWND window) : window_(window) { dc_ = BeginPaint(window, &ps_); }
  ~Painting() { EndPaint(window_, &ps_); }
  Painting(const Painting&) = delete;
  Painting& operator=(const Painting&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT ps_{};
  HDC dc_ = nullptr;
};

}  // namespace platform
