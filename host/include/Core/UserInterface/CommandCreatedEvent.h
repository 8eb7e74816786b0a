#pragma once
#include "../Application/Events.h"

namespace adsk {
namespace core {

class CommandCreatedEventHandler;

class CommandCreatedEvent : public Event {
 public:
  static const char* classType() { return "adsk::core::CommandCreatedEvent"; }
  static const char* interfaceId() { return classType(); }
  bool add(CommandCreatedEventHandler* handler) { return add_raw(handler); }
  bool remove(CommandCreatedEventHandler* handler) { return remove_raw(handler); }

 private:
  virtual bool add_raw(CommandCreatedEventHandler* handler) = 0;
  virtual bool remove_raw(CommandCreatedEventHandler* handler) = 0;
};

}  // namespace core
}  // namespace adsk
