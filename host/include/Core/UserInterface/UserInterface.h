/*
 * The entry point to the host's interface objects: command definitions, all toolbar panels, the
 * toolbars, the palettes, and a modal message box. Each getter returns a Ptr that takes over the
 * reference the host hands out, so callers never release it by hand.
 */
#pragma once
#include <string>

#include "../Base.h"
#include "../CoreTypeDefs.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_USERINTERFACE_API XI_EXPORT
#else
#define ADSK_CORE_USERINTERFACE_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class CommandDefinitions;
class Palettes;
class ToolbarPanelList;
class Toolbars;

class UserInterface : public Base {
 public:
  ADSK_CORE_USERINTERFACE_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_USERINTERFACE_API const char* objectType() const override;
  Ptr<CommandDefinitions> commandDefinitions() const { return commandDefinitions_raw(); }
  Ptr<ToolbarPanelList> allToolbarPanels() const { return allToolbarPanels_raw(); }
  Ptr<Toolbars> toolbars() const { return toolbars_raw(); }
  Ptr<Palettes> palettes() const { return palettes_raw(); }
  // Modal; the button that closed it. An empty title gets the host's default.
  DialogResults messageBox(const std::string& text, const std::string& title = "",
                           MessageBoxButtonTypes buttons = OKButtonType,
                           MessageBoxIconTypes icon = NoIconIconType) const {
    // Both strings reach the host as c_str pointers into the caller's strings. The result is
    // compared against DialogResults, where DialogError is -1, DialogOK is 0 and DialogCancel is
    // 1.
    return messageBox_raw(text.c_str(), title.c_str(), buttons, icon);
  }

 protected:
  ADSK_CORE_USERINTERFACE_API void* queryInterface(const char* id) const override;

 private:
  virtual CommandDefinitions* commandDefinitions_raw() const = 0;
  virtual ToolbarPanelList* allToolbarPanels_raw() const = 0;
  virtual Toolbars* toolbars_raw() const = 0;
  virtual Palettes* palettes_raw() const = 0;
  virtual DialogResults messageBox_raw(const char* text, const char* title, MessageBoxButtonTypes buttons,
                                       MessageBoxIconTypes icon) const = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_USERINTERFACE_API
