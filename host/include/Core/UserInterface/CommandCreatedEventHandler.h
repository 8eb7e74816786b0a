/*
 * The interface an add-in implements to be called back, with the event's arguments, whenever a
 * command is created.
 */
#pragma once
#include "../Application/EventHandler.h"
#include "../Base.h"

namespace adsk {
namespace core {

class CommandCreatedEventArgs;

class CommandCreatedEventHandler : public EventHandler {
 public:
  virtual void notify(const Ptr<CommandCreatedEventArgs>& eventArgs) = 0;
};

}  // namespace core
}  // namespace adsk
