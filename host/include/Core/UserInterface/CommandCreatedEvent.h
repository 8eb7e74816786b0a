/*
 * Lets an add-in subscribe to the moment the host creates a command from a definition. add
 * registers a handler and remove unregisters it; each forwards the bare handler pointer to a
 * private pure virtual and returns the host's bool answer.
 */
#pragma once
#include "../Application/Events.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_COMMANDCREATEDEVENT_API XI_EXPORT
#else
#define ADSK_CORE_COMMANDCREATEDEVENT_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class CommandCreatedEventHandler;

class CommandCreatedEvent : public Event {
 public:
  ADSK_CORE_COMMANDCREATEDEVENT_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_COMMANDCREATEDEVENT_API const char* objectType() const override;
  // The handler pointer is passed as is, with no Ptr and no reference counting on this side.
  bool add(CommandCreatedEventHandler* handler) { return add_raw(handler); }
  bool remove(CommandCreatedEventHandler* handler) { return remove_raw(handler); }

 protected:
  ADSK_CORE_COMMANDCREATEDEVENT_API void* queryInterface(const char* id) const override;

 private:
  virtual bool add_raw(CommandCreatedEventHandler* handler) = 0;
  virtual bool remove_raw(CommandCreatedEventHandler* handler) = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_COMMANDCREATEDEVENT_API
