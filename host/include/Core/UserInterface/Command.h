#pragma once
#include "../Base.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_COMMAND_API XI_EXPORT
#else
#define ADSK_CORE_COMMAND_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class CommandDefinition;
class CommandEvent;

// One press of a button: the host creates a new command for every press.
class Command : public Base {
 public:
  ADSK_CORE_COMMAND_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_COMMAND_API const char* objectType() const override;
  Ptr<CommandDefinition> parentCommandDefinition() const { return parentCommandDefinition_raw(); }
  // Fires when the command is to do its work; reading it runs nothing.
  Ptr<CommandEvent> execute() const { return execute_raw(); }
  // Whether the host offers the command again under "Repeat".
  bool isRepeatable() const { return isRepeatable_raw(); }
  bool isRepeatable(bool value) { return isRepeatable_raw(value); }

 protected:
  ADSK_CORE_COMMAND_API void* queryInterface(const char* id) const override;

 private:
  virtual CommandDefinition* parentCommandDefinition_raw() const = 0;
  virtual CommandEvent* execute_raw() const = 0;
  virtual bool isRepeatable_raw() const = 0;
  virtual bool isRepeatable_raw(bool value) = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_COMMAND_API
