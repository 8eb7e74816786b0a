#pragma once
// What every event and every event's arguments have.
#include <string>

#include "../Base.h"

namespace adsk {
namespace core {

class Event : public Base {
 public:
  static const char* classType() { return "adsk::core::Event"; }
  static const char* interfaceId() { return classType(); }
  std::string name() const { return detail::takeText(name_raw()); }
  Ptr<Base> sender() const { return sender_raw(); }

 private:
  virtual char* name_raw() const = 0;
  virtual Base* sender_raw() const = 0;
};

class EventArgs : public Base {
 public:
  static const char* classType() { return "adsk::core::EventArgs"; }
  static const char* interfaceId() { return classType(); }
  Ptr<Event> firingEvent() const { return firingEvent_raw(); }

 private:
  virtual Event* firingEvent_raw() const = 0;
};

}  // namespace core
}  // namespace adsk
