// What the host library exports beside its objects: each interface's type
// name and type look-up, the live count of host objects, and the deallocators.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include <Core/CoreAll.h>

namespace adsk {
namespace core {

namespace {
// An add-in may release its references from any of its threads.
std::atomic<size_t> liveObjects{0};

bool names(const char* id, const char* type) { return id && std::strcmp(id, type) == 0; }
}  // namespace

Base::Base() { ++liveObjects; }
Base::~Base() { --liveObjects; }
size_t Base::instances() { return liveObjects; }
const char* Base::classType() { return "adsk::core::Base"; }
void* Base::queryInterface(const char* id) const { return names(id, classType()) ? const_cast<Base*>(this) : nullptr; }

// An interface answers for itself, then as the interface it derives from does.
#define FUSIONSIM_INTERFACE(Class, Parent)                         \
  const char* Class::classType() { return "adsk::core::" #Class; } \
  const char* Class::objectType() const { return classType(); }    \
  void* Class::queryInterface(const char* id) const {              \
    if (names(id, classType())) return const_cast<Class*>(this);   \
    return Parent::queryInterface(id);                             \
  }

FUSIONSIM_INTERFACE(Application, Base)
FUSIONSIM_INTERFACE(Preferences, Base)
FUSIONSIM_INTERFACE(GeneralPreferences, Base)
FUSIONSIM_INTERFACE(Event, Base)
FUSIONSIM_INTERFACE(EventArgs, Base)
FUSIONSIM_INTERFACE(ApplicationEvent, Event)
FUSIONSIM_INTERFACE(ApplicationEventArgs, EventArgs)
FUSIONSIM_INTERFACE(UserInterface, Base)
FUSIONSIM_INTERFACE(CommandDefinitions, Base)
FUSIONSIM_INTERFACE(CommandDefinition, Base)
FUSIONSIM_INTERFACE(Command, Base)
FUSIONSIM_INTERFACE(CommandCreatedEvent, Event)
FUSIONSIM_INTERFACE(CommandCreatedEventArgs, EventArgs)
FUSIONSIM_INTERFACE(CommandEvent, Event)
FUSIONSIM_INTERFACE(CommandEventArgs, EventArgs)
FUSIONSIM_INTERFACE(HTMLEvent, Event)
FUSIONSIM_INTERFACE(HTMLEventArgs, EventArgs)
FUSIONSIM_INTERFACE(Toolbars, Base)
FUSIONSIM_INTERFACE(Toolbar, Base)
FUSIONSIM_INTERFACE(ToolbarPanelList, Base)
FUSIONSIM_INTERFACE(ToolbarPanel, Base)
FUSIONSIM_INTERFACE(ToolbarControls, Base)
FUSIONSIM_INTERFACE(ToolbarControl, Base)
FUSIONSIM_INTERFACE(CommandControl, ToolbarControl)
FUSIONSIM_INTERFACE(Palettes, Base)
FUSIONSIM_INTERFACE(Palette, Base)

#undef FUSIONSIM_INTERFACE

// Everything the host hands out comes from malloc (fusionsim::textOut).
void DeallocateArrayInternal(char* p) { std::free(p); }
void DeallocateArrayInternal(char** p) { std::free(p); }
void DeallocateArrayInternal(int* p) { std::free(p); }
void DeallocateArrayInternal(short* p) { std::free(p); }
void DeallocateArrayInternal(double* p) { std::free(p); }
void DeallocateArrayInternal(bool* p) { std::free(p); }
void DeallocateArrayInternal(float* p) { std::free(p); }
void DeallocateArrayInternal(size_t* p) { std::free(p); }
void DeallocateArrayInternal(Base** p) { std::free(p); }

}  // namespace core
}  // namespace adsk
