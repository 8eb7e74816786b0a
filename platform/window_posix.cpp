// No windows on POSIX: nothing is found, captured or opened. BMP files are
// still written, so the encoding can be checked everywhere.
#include <cstdio>

#include "window.h"

namespace platform {

void* findVisibleWindow(const std::string&) { return nullptr; }

Capture captureWindow(void*) { return {}; }

Capture renderWindow(void*) { return {}; }

bool watchDrawnTexts(void*, DrawnText) { return false; }

bool saveBmp(const Capture& capture, const std::string& path) {
  const std::string bytes = encodeBmp(capture);
  if (bytes.empty()) return false;
  const std::string temporary = path + ".tmp";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written) {
    std::remove(temporary.c_str());
    return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

struct HostWindow::Impl {};

HostWindow::HostWindow(const std::string&, int, int) {}
HostWindow::~HostWindow() = default;
void HostWindow::setLines(const std::vector<std::string>&) {}
void HostWindow::pumpMessages() {}
void* HostWindow::handle() const { return nullptr; }

}  // namespace platform
