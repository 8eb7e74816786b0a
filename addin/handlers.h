#pragma once
// The add-in's event handlers: one static instance per class for the life of
// the module, since the host keeps only their addresses.
#include <Core/CoreAll.h>

namespace vrelok {

class OnlineStatusChangedHandler : public adsk::core::ApplicationEventHandler {
 public:
  void notify(const adsk::core::Ptr<adsk::core::ApplicationEventArgs>& eventArgs) override;
};

class CmdCreatedEventHandler : public adsk::core::CommandCreatedEventHandler {
 public:
  void notify(const adsk::core::Ptr<adsk::core::CommandCreatedEventArgs>& eventArgs) override;
};

class CmdExecuteEventHandler : public adsk::core::CommandEventHandler {
 public:
  void notify(const adsk::core::Ptr<adsk::core::CommandEventArgs>& eventArgs) override;
};

extern OnlineStatusChangedHandler onlineStatusChangedHandler;
extern CmdCreatedEventHandler cmdCreatedHandler;
extern CmdExecuteEventHandler cmdExecuteHandler;

}  // namespace vrelok
