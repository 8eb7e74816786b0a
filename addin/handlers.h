#pragma once
// The add-in's event handlers: one static instance per class for the life of
// the module, since the host keeps only their addresses.
#include <Core/CoreAll.h>

#include "boundary.h"
#include "splash_screen.h"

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

// Every handler's work runs inside this, as the host calls it: an exception
// ends here, logged, with the progress window hidden.
template <typename Work>
void atHandlerBoundary(const char* handler, Work&& work) noexcept {
  if (!runGuarded(handler, work)) CSplashScreen::Hide();
}

extern OnlineStatusChangedHandler onlineStatusChangedHandler;
extern CmdCreatedEventHandler cmdCreatedHandler;
extern CmdExecuteEventHandler cmdExecuteHandler;

}  // namespace vrelok
