/*
 * Declares the host's application-wide event, the arguments it delivers, and the handler interface
 * a client implements to receive them. Each public method forwards to a private pure virtual _raw
 * method that the host's implementation supplies, so these classes are used only through objects
 * the host hands out. A client derives from ApplicationEventHandler, overrides notify, and passes
 * the handler to add on an ApplicationEvent such as Application::onlineStatusChanged; remove takes
 * it back.
 */
#pragma once
// Events of the application as a whole, such as its online status.
#include "EventHandler.h"
#include "Events.h"

#ifdef XINTERFACE_EXPORTS
#define APPLICATIONEVENTS_API XI_EXPORT
#else
#define APPLICATIONEVENTS_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class ApplicationEventHandler;

class ApplicationEvent : public Event {
 public:
  APPLICATIONEVENTS_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  APPLICATIONEVENTS_API const char* objectType() const override;
  // Both return what the host reports for registering or unregistering this handler address.
  bool add(ApplicationEventHandler* handler) { return add_raw(handler); }
  bool remove(ApplicationEventHandler* handler) { return remove_raw(handler); }

 protected:
  APPLICATIONEVENTS_API void* queryInterface(const char* id) const override;

 private:
  virtual bool add_raw(ApplicationEventHandler* handler) = 0;
  virtual bool remove_raw(ApplicationEventHandler* handler) = 0;
};

class ApplicationEventArgs : public EventArgs {
 public:
  APPLICATIONEVENTS_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  APPLICATIONEVENTS_API const char* objectType() const override;
  // The online-status event: true when the host has gone offline.
  bool isOffLine() const { return isOffLine_raw(); }
  bool isOffLine(bool value) { return isOffLine_raw(value); }
  bool hasInternetAccess() const { return hasInternetAccess_raw(); }

 protected:
  APPLICATIONEVENTS_API void* queryInterface(const char* id) const override;

 private:
  virtual bool isOffLine_raw() const = 0;
  virtual bool isOffLine_raw(bool value) = 0;
  virtual bool hasInternetAccess_raw() const = 0;
};

class ApplicationEventHandler : public EventHandler {
 public:
  virtual void notify(const Ptr<ApplicationEventArgs>& eventArgs) = 0;
};

}  // namespace core
}  // namespace adsk

#undef APPLICATIONEVENTS_API
