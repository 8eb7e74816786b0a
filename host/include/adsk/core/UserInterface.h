/*
 * Declares the user-interface root. From it add-ins reach command definitions, toolbar panels,
 * toolbars and palettes, and it shows a modal message box. Each getter hands back a Ptr that takes
 * over the count the host added.
 */
#pragma once
#include <string>

#include "Base.h"
#include "Commands.h"
#include "Palettes.h"
#include "Toolbars.h"

namespace adsk {
namespace core {

enum MessageBoxButtons {
  ButtonsOK = 0,
  ButtonsOKCancel = 1,
  ButtonsRetryCancel = 2,
  ButtonsYesNo = 3,
  ButtonsYesNoCancel = 4
};
enum MessageBoxIcons { IconNone = 0, IconQuestion = 1, IconInformation = 2, IconWarning = 3, IconCritical = 4 };
enum MessageBoxAnswers { AnswerError = -1, AnswerOK = 0, AnswerCancel = 1, AnswerYes = 2, AnswerNo = 3 };

class UserInterface : public Base {
 public:
  static const char* classType() { return "adsk::core::UserInterface"; }
  Ptr<CommandDefinitions> commandDefinitions() const { return {commandDefinitions_raw(), false}; }
  Ptr<ToolbarPanelList> allToolbarPanels() const { return {allToolbarPanels_raw(), false}; }
  Ptr<Toolbars> toolbars() const { return {toolbars_raw(), false}; }
  Ptr<Palettes> palettes() const { return {palettes_raw(), false}; }
  // Modal; returns one of MessageBoxAnswers.
  int messageBox(const std::string& text, const std::string& title = std::string(), int buttons = ButtonsOK,
                 int icon = IconNone) {
    // buttons and icon travel as plain ints, so the host receives any int given, not only the
    // MessageBoxButtons and MessageBoxIcons values; the empty default title goes through as an
    // empty C string.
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
