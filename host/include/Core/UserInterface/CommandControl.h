#pragma once
#include "ToolbarControl.h"

namespace adsk {
namespace core {

class CommandDefinition;

// A control that runs a command definition.
class CommandControl : public ToolbarControl {
 public:
  static const char* classType() { return "adsk::core::CommandControl"; }
  static const char* interfaceId() { return classType(); }
  Ptr<CommandDefinition> commandDefinition() const { return commandDefinition_raw(); }
  // Whether the control also shows in its panel's visible row.
  bool isPromoted() const { return isPromoted_raw(); }
  bool isPromoted(bool value) { return isPromoted_raw(value); }

 private:
  virtual CommandDefinition* commandDefinition_raw() const = 0;
  virtual bool isPromoted_raw() const = 0;
  virtual bool isPromoted_raw(bool value) = 0;
};

}  // namespace core
}  // namespace adsk
