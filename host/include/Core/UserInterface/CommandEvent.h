/*
 * The event that fires when a command is to run; add and remove forward a bare CommandEventHandler
 * pointer to the host. classType is an inline literal rather than a call into the host library.
 */
#pragma once
#include "../Application/Events.h"

namespace adsk {
namespace core {

class CommandEventHandler;

class CommandEvent : public Event {
 public:
  static const char* classType() { return "adsk::core::CommandEvent"; }
  static const char* interfaceId() { return classType(); }
  bool add(CommandEventHandler* handler) { return add_raw(handler); }
  bool remove(CommandEventHandler* handler) { return remove_raw(handler); }

 private:
  virtual bool add_raw(CommandEventHandler* handler) = 0;
  virtual bool remove_raw(CommandEventHandler* handler) = 0;
};

}  // namespace core
}  // namespace adsk
