/*
 * Carries a command-created notification to its handler. The new command is fetched through a
 * private pure virtual and wrapped in a Ptr that takes over the host's reference.
 */
#pragma once
#include "../Application/Events.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_COMMANDCREATEDEVENTARGS_API XI_EXPORT
#else
#define ADSK_CORE_COMMANDCREATEDEVENTARGS_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class Command;

class CommandCreatedEventArgs : public EventArgs {
 public:
  ADSK_CORE_COMMANDCREATEDEVENTARGS_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_COMMANDCREATEDEVENTARGS_API const char* objectType() const override;
  // The command the host has just created.
  Ptr<Command> command() const { return command_raw(); }

 protected:
  ADSK_CORE_COMMANDCREATEDEVENTARGS_API void* queryInterface(const char* id) const override;

 private:
  virtual Command* command_raw() const = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_COMMANDCREATEDEVENTARGS_API
