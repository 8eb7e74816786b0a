#pragma once
#include <string>

#include "../Base.h"
#include "../CoreTypeDefs.h"

namespace adsk {
namespace core {

class CommandDefinitions;
class Palettes;
class ToolbarPanelList;
class Toolbars;

class UserInterface : public Base {
 public:
  static const char* classType() { return "adsk::core::UserInterface"; }
  static const char* interfaceId() { return classType(); }
  Ptr<CommandDefinitions> commandDefinitions() const { return commandDefinitions_raw(); }
  Ptr<ToolbarPanelList> allToolbarPanels() const { return allToolbarPanels_raw(); }
  Ptr<Toolbars> toolbars() const { return toolbars_raw(); }
  Ptr<Palettes> palettes() const { return palettes_raw(); }
  // Modal; the button that closed it. An empty title gets the host's default.
  DialogResults messageBox(const std::string& text, const std::string& title = "",
                           MessageBoxButtonTypes buttons = OKButtonType,
                           MessageBoxIconTypes icon = NoIconIconType) const {
    return messageBox_raw(text.c_str(), title.c_str(), buttons, icon);
  }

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
