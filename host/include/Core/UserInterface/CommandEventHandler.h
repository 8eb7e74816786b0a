/*
 * The interface an add-in implements to receive each command event together with its arguments.
 */
#pragma once
#include "../Application/EventHandler.h"
#include "../Base.h"

namespace adsk {
namespace core {

class CommandEventArgs;

class CommandEventHandler : public EventHandler {
 public:
  virtual void notify(const Ptr<CommandEventArgs>& eventArgs) = 0;
};

}  // namespace core
}  // namespace adsk
