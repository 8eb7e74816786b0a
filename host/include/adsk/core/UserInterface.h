#pragma once
#include <string>

#include "Base.h"
#include "Commands.h"
#include "Palettes.h"
#include "Toolbars.h"

namespace adsk {
namespace core {

enum MessageBoxButtonTypes { OKButtonType = 0, OKCancelButtonType = 1, RetryCancelButtonType = 2,
                             YesNoButtonType = 3, YesNoCancelButtonType = 4 };
enum MessageBoxIconTypes { NoIconIconType = 0, QuestionIconType = 1, InformationIconType = 2,
                           WarningIconType = 3, CriticalIconType = 4 };
enum DialogResults { DialogError = -1, DialogOK = 0, DialogCancel = 1, DialogYes = 2, DialogNo = 3 };

class UserInterface : public Base {
 public:
  static const char* classType() { return "adsk::core::UserInterface"; }
  Ptr<CommandDefinitions> commandDefinitions() const { return {commandDefinitions_raw(), false}; }
  Ptr<ToolbarPanelList> allToolbarPanels() const { return {allToolbarPanels_raw(), false}; }
  Ptr<Toolbars> toolbars() const { return {toolbars_raw(), false}; }
  Ptr<Palettes> palettes() const { return {palettes_raw(), false}; }
  // Modal; returns one of DialogResults.
  int messageBox(const std::string& text, const std::string& title = std::string(),
                         int buttons = OKButtonType, int icon = NoIconIconType) {
    return messageBox_raw(text.c_str(), title.c_str(), buttons, icon);
  }

 private:
  virtual CommandDefinitions* commandDefinitions_raw() const = 0;
  virtual ToolbarPanelList* allToolbarPanels_raw() const = 0;
  virtual Toolbars* toolbars_raw() const = 0;
  virtual Palettes* palettes_raw() const = 0;
  virtual int messageBox_raw(const char* text, const char* title, int buttons, int icon) = 0;
};

}  // namespace core
}  // namespace adsk
