// 24-bit BMP encoding of a capture: the simplest format every viewer opens.
#include "window.h"

namespace platform {
namespace {

// Little-endian: the lowest of the value's `bytes` bytes goes out first.
void put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string encodeBmp(const Capture& capture) {
  if (!capture) return std::string();
  // Each row is padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded up to 16.
  const uint32_t stride = (static_cast<uint32_t>(capture.width) * 3 + 3) & ~3u;
  const uint32_t body = stride * static_cast<uint32_t>(capture.height);
  std::string out;
  // 54 bytes of headers: the 14-byte file header and the 40-byte info header after it.
  out.reserve(54 + body);
  out += "BM";
  put(out, 54 + body, 4);
  put(out, 0, 4);
  put(out, 54, 4);
  put(out, 40, 4);  // BITMAPINFOHEADER
  put(out, static_cast<uint32_t>(capture.width), 4);
  put(out, static_cast<uint32_t>(capture.height), 4);  // positive: rows bottom-up
  put(out, 1, 2);
  put(out, 24, 2);
  put(out, 0, 4);
  put(out, body, 4);
  put(out, 2835, 4);  // 72 dpi
  put(out, 2835, 4);
  put(out, 0, 4);
  put(out, 0, 4);
  for (int y = capture.height - 1; y >= 0; --y) {
    uint32_t written = 0;
    for (int x = 0; x < capture.width; ++x, written += 3) {
      // The pixel's three low bytes go out least significant first, the order BMP reads as blue,
      // green, red.
      const uint32_t p = capture.at(x, y);
      out += static_cast<char>(p & 0xFF);
      out += static_cast<char>((p >> 8) & 0xFF);
      out += static_cast<char>((p >> 16) & 0xFF);
    }
    // Pads the row up to the stride; written is the row's byte count without padding.
    out.append(stride - written, '\0');
  }
  return out;
}

}  // namespace platform
