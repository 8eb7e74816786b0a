#pragma once
#include "../Base.h"

namespace adsk {
namespace core {

class CommandDefinition;
class CommandEvent;

// One press of a button: the host creates a new command for every press.
class Command : public Base {
 public:
  static const char* classType() { return "adsk::core::Command"; }
  static const char* interfaceId() { return classType(); }
  Ptr<CommandDefinition> parentCommandDefinition() const { return parentCommandDefinition_raw(); }
  // Fires when the command is to do its work; reading it runs nothing.
  Ptr<CommandEvent> execute() const { return execute_raw(); }
  // Whether the host offers the command again under "Repeat".
  bool isRepeatable() const { return isRepeatable_raw(); }
  bool isRepeatable(bool value) { return isRepeatable_raw(value); }

 private:
  virtual CommandDefinition* parentCommandDefinition_raw() const = 0;
  virtual CommandEvent* execute_raw() const = 0;
  virtual bool isRepeatable_raw() const = 0;
  virtual bool isRepeatable_raw(bool value) = 0;
};

}  // namespace core
}  // namespace adsk
