#pragma once
#include "../Application/Events.h"

namespace adsk {
namespace core {

class Command;

class CommandCreatedEventArgs : public EventArgs {
 public:
  static const char* classType() { return "adsk::core::CommandCreatedEventArgs"; }
  static const char* interfaceId() { return classType(); }
  // The command the host has just created.
  Ptr<Command> command() const { return command_raw(); }

 private:
  virtual Command* command_raw() const = 0;
};

}  // namespace core
}  // namespace adsk
