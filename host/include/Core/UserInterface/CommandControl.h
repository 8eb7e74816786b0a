#pragma once
#include "ToolbarControl.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_COMMANDCONTROL_API XI_EXPORT
#else
#define ADSK_CORE_COMMANDCONTROL_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class CommandDefinition;

// A control that runs a command definition.
class CommandControl : public ToolbarControl {
 public:
  ADSK_CORE_COMMANDCONTROL_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_COMMANDCONTROL_API const char* objectType() const override;
  Ptr<CommandDefinition> commandDefinition() const { return commandDefinition_raw(); }
  // Whether the control also shows in its panel's visible row.
  bool isPromoted() const { return isPromoted_raw(); }
  bool isPromoted(bool value) { return isPromoted_raw(value); }

 protected:
  ADSK_CORE_COMMANDCONTROL_API void* queryInterface(const char* id) const override;

 private:
  virtual CommandDefinition* commandDefinition_raw() const = 0;
  virtual bool isPromoted_raw() const = 0;
  virtual bool isPromoted_raw(bool value) = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_COMMANDCONTROL_API
