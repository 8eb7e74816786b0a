#pragma once
// Tondrel's module state and what its parts share.
#include <cstdint>

#include <Core/CoreAll.h>

namespace tondrel {

inline constexpr char kGuidePaletteId[] = "teachPalete";

// Held from run until the module is unloaded.
extern adsk::core::Ptr<adsk::core::Application> app;
// Held from run until stop.
extern adsk::core::Ptr<adsk::core::UserInterface> ui;
// The guide palette as last looked up or created; released when the module unloads.
extern adsk::core::Ptr<adsk::core::Palette> guidePalette;
// Earlier starts as the counter file told run: 0 at the first start, -1 when
// the file exists but cannot be read.
extern int32_t startCount;

// The guide opens by itself during the first four starts (0 to 3); an
// unreadable counter (-1) does not count as one of them.
inline bool opensGuideByItself(int32_t count) { return static_cast<uint32_t>(count) <= 3u; }

// Who learns of an exception that stopped a handler: a developer only (standard
// error), or also the user who asked for what did not happen (a message box).
enum class Audience { Developer, User };

// Call only inside a catch block.
void reportCaughtException(const char* where, Audience audience) noexcept;

// Every export and handler runs its work inside this: no exception goes on
// into the host. True when the work ended normally.
template <typename Work>
bool runGuarded(const char* where, Audience audience, Work&& work) noexcept {
  try {
    work();
    return true;
  } catch (...) {
    reportCaughtException(where, audience);
  }
  return false;
}

// Shows the guide palette, creating it with the current guide page and the
// given handler for the page's messages. True when the palette is shown.
bool showTeachPalette(adsk::core::HTMLEventHandler* htmlHandler);

}  // namespace tondrel
