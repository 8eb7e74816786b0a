#pragma once
#include <Core/CoreAll.h>
#include <string>

namespace vrelok {

// The new-version button's handlers: one static instance each for the life of
// the module, since the host keeps only their addresses.
class QuickCmdCreatedEventHandler : public adsk::core::CommandCreatedEventHandler {
 public:
  void notify(const adsk::core::Ptr<adsk::core::CommandCreatedEventArgs>& eventArgs) override;
};

class QuickCmdExecuteEventHandler : public adsk::core::CommandEventHandler {
 public:
  void notify(const adsk::core::Ptr<adsk::core::CommandEventArgs>& eventArgs) override;
};

extern QuickCmdCreatedEventHandler quickCmdCreatedHandler;
extern QuickCmdExecuteEventHandler quickCmdExecuteHandler;

// Adds the new-version button to the quick-access toolbar, before the user's
// name. Without that toolbar, nothing happens and nothing is shown.
void AddNewVersionCommand();

// Asks the download service for the installer's address, downloads it into
// the user's Downloads folder and offers to open that folder. When the address
// or the installer cannot be had, the user is told the download failed.
void DownloadNewVersion();

}  // namespace vrelok
