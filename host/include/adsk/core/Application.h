#pragma once
#include <string>

#include "Base.h"
#include "CoreExport.h"
#include "Events.h"
#include "Preferences.h"
#include "UserInterface.h"

namespace adsk {
namespace core {

class Application;
extern "C" XI_CORE_API Application* adsk_core_Application_get();

class Application : public Base {
 public:
  static const char* classType() { return "adsk::core::Application"; }
  // The running host application, or empty while the host is not up.
  static Ptr<Application> get() { return {adsk_core_Application_get(), false}; }

  Ptr<UserInterface> userInterface() const { return {userInterface_raw(), false}; }
  Ptr<Preferences> preferences() const { return {preferences_raw(), false}; }
  Ptr<ApplicationEvent> onlineStatusChanged() const { return {onlineStatusChanged_raw(), false}; }
  virtual bool isOffline() const = 0;
  // The number and description of the host's last failure.
  int getLastError(std::string* description = nullptr) const {
    char* text = nullptr;
    int number = getLastError_raw(&text);
    std::string copy = detail::takeText(text);
    if (description) *description = copy;
    return number;
  }
  // Runs one of the host's text commands; returns its answer (empty when none).
  std::string executeTextCommand(const std::string& command) {
    return detail::takeText(executeTextCommand_raw(command.c_str()));
  }

 private:
  virtual UserInterface* userInterface_raw() const = 0;
  virtual Preferences* preferences_raw() const = 0;
  virtual ApplicationEvent* onlineStatusChanged_raw() const = 0;
  virtual int getLastError_raw(char** description) const = 0;
  virtual char* executeTextCommand_raw(const char* command) = 0;
};

}  // namespace core
}  // namespace adsk
