#pragma once
#include <string>

#include "../Base.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_APPLICATION_API XI_EXPORT
#else
#define ADSK_CORE_APPLICATION_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class ApplicationEvent;
class Preferences;
class UserInterface;

class Application : public Base {
 public:
  ADSK_CORE_APPLICATION_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_APPLICATION_API const char* objectType() const override;
  // The running host application; empty when the host cannot give it.
  static Ptr<Application> get() { return get_raw(); }

  Ptr<UserInterface> userInterface() const { return userInterface_raw(); }
  Ptr<Preferences> preferences() const { return preferences_raw(); }
  Ptr<ApplicationEvent> onlineStatusChanged() const { return onlineStatusChanged_raw(); }
  bool isOffLine() const { return isOffLine_raw(); }
  bool isOffLine(bool value) { return isOffLine_raw(value); }

  // The number of the host's last error; its text goes to description when the
  // host has one, otherwise description keeps what it held.
  int getLastError(std::string* description = nullptr) const {
    char* text = nullptr;
    int number = getLastError_raw(description ? &text : nullptr);
    if (description && text) *description = text;
    DeallocateArray(text);
    return number;
  }
  // Runs one of the host's text commands; its answer, or "" when it gives none.
  std::string executeTextCommand(const std::string& command) const {
    return detail::takeText(executeTextCommand_raw(command.c_str()));
  }

 protected:
  ADSK_CORE_APPLICATION_API void* queryInterface(const char* id) const override;

 private:
  ADSK_CORE_APPLICATION_API static Application* get_raw();
  virtual UserInterface* userInterface_raw() const = 0;
  virtual Preferences* preferences_raw() const = 0;
  virtual ApplicationEvent* onlineStatusChanged_raw() const = 0;
  virtual bool isOffLine_raw() const = 0;
  virtual bool isOffLine_raw(bool value) = 0;
  virtual int getLastError_raw(char** description) const = 0;
  virtual char* executeTextCommand_raw(const char* command) const = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_APPLICATION_API
