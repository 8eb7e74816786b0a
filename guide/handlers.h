#pragma once
// Tondrel's event handlers: one static instance per class for the life of the
// module, since the host keeps only their addresses.
#include <Core/CoreAll.h>

namespace tondrel {

class CmdCreatedEventHandler : public adsk::core::CommandCreatedEventHandler {
 public:
  void notify(const adsk::core::Ptr<adsk::core::CommandCreatedEventArgs>& eventArgs) override;
};

class CmdExecuteEventHandler : public adsk::core::CommandEventHandler {
 public:
  void notify(const adsk::core::Ptr<adsk::core::CommandEventArgs>& eventArgs) override;
};

class CmdEshopCreatedEventHandler : public adsk::core::CommandCreatedEventHandler {
 public:
  void notify(const adsk::core::Ptr<adsk::core::CommandCreatedEventArgs>& eventArgs) override;
};

class CmdEshopExecuteEventHandler : public adsk::core::CommandEventHandler {
 public:
  void notify(const adsk::core::Ptr<adsk::core::CommandEventArgs>& eventArgs) override;
};

class OnlineStatusChangedHandler : public adsk::core::ApplicationEventHandler {
 public:
  void notify(const adsk::core::Ptr<adsk::core::ApplicationEventArgs>& eventArgs) override;
};

// The palette's messages when the palette was opened by run or the guide command.
class GuideHTMLEventHandler : public adsk::core::HTMLEventHandler {
 public:
  void notify(const adsk::core::Ptr<adsk::core::HTMLEventArgs>& eventArgs) override;
};

// The same, when the palette was opened by an online report.
class GuideFirstStartsHTMLEventHandler : public adsk::core::HTMLEventHandler {
 public:
  void notify(const adsk::core::Ptr<adsk::core::HTMLEventArgs>& eventArgs) override;
};

extern CmdCreatedEventHandler cmdCreatedEventHandler;
extern CmdExecuteEventHandler cmdExecuteEventHandler;
extern CmdEshopCreatedEventHandler cmdEshopCreatedEventHandler;
extern CmdEshopExecuteEventHandler cmdEshopExecuteEventHandler;
extern OnlineStatusChangedHandler onlineStatusChangedHandler;
extern GuideHTMLEventHandler guideHTMLEventHandler;
extern GuideFirstStartsHTMLEventHandler guideFirstStartsHTMLEventHandler;

}  // namespace tondrel
