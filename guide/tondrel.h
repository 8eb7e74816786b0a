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

// Shows the guide palette, creating it with the current guide page and the
// given handler for the page's messages. True when the palette is shown.
bool showTeachPalette(adsk::core::HTMLEventHandler* htmlHandler);

}  // namespace tondrel
