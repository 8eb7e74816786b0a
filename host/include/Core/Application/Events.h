/*
 * Declares the two bases the host's events build on. Event gives its name and the object that
 * sends it. EventArgs is extended by every event's arguments and points back to the event that
 * fired. As elsewhere in the interface, the public methods only forward to private pure virtual
 * _raw methods implemented by the host.
 */
#pragma once
// What every event and every event's arguments have.
#include <string>

#include "../Base.h"

#ifdef XINTERFACE_EXPORTS
#define EVENTS_API XI_EXPORT
#else
#define EVENTS_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class Event : public Base {
 public:
  EVENTS_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  EVENTS_API const char* objectType() const override;
  std::string name() const { return detail::takeText(name_raw()); }
  Ptr<Base> sender() const { return sender_raw(); }

 protected:
  EVENTS_API void* queryInterface(const char* id) const override;

 private:
  virtual char* name_raw() const = 0;
  virtual Base* sender_raw() const = 0;
};

class EventArgs : public Base {
 public:
  EVENTS_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  EVENTS_API const char* objectType() const override;
  Ptr<Event> firingEvent() const { return firingEvent_raw(); }

 protected:
  EVENTS_API void* queryInterface(const char* id) const override;

 private:
  virtual Event* firingEvent_raw() const = 0;
};

}  // namespace core
}  // namespace adsk

#undef EVENTS_API
