/*
 * Three types work together. HTMLEvent is where a handler subscribes, HTMLEventArgs carries one
 * message's action, its data and a reply slot, and HTMLEventHandler is what the add-in implements.
 * The host calls notify with the arguments; the handler reads action and data and may set
 * returnData.
 */
#pragma once
// The messages a palette's page sends to the add-in.
#include <string>

#include "../Application/EventHandler.h"
#include "../Application/Events.h"

#ifdef XINTERFACE_EXPORTS
#define HTMLEVENTS_API XI_EXPORT
#else
#define HTMLEVENTS_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class HTMLEventHandler;

class HTMLEvent : public Event {
 public:
  HTMLEVENTS_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  HTMLEVENTS_API const char* objectType() const override;
  bool add(HTMLEventHandler* handler) { return add_raw(handler); }
  bool remove(HTMLEventHandler* handler) { return remove_raw(handler); }

 protected:
  HTMLEVENTS_API void* queryInterface(const char* id) const override;

 private:
  virtual bool add_raw(HTMLEventHandler* handler) = 0;
  virtual bool remove_raw(HTMLEventHandler* handler) = 0;
};

class HTMLEventArgs : public EventArgs {
 public:
  HTMLEVENTS_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  HTMLEVENTS_API const char* objectType() const override;
  // Each text getter copies the host's buffer into a std::string and frees it, so every call
  // fetches a fresh copy.
  std::string action() const { return detail::takeText(action_raw()); }
  std::string data() const { return detail::takeText(data_raw()); }
  std::string returnData() const { return detail::takeText(returnData_raw()); }
  // The returned bool is the host's answer to the write.
  bool returnData(const std::string& value) { return returnData_raw(value.c_str()); }

 protected:
  HTMLEVENTS_API void* queryInterface(const char* id) const override;

 private:
  virtual char* action_raw() const = 0;
  virtual char* data_raw() const = 0;
  virtual char* returnData_raw() const = 0;
  virtual bool returnData_raw(const char* value) = 0;
};

class HTMLEventHandler : public EventHandler {
 public:
  virtual void notify(const Ptr<HTMLEventArgs>& eventArgs) = 0;
};

}  // namespace core
}  // namespace adsk

#undef HTMLEVENTS_API
