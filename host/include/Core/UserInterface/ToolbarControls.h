/*
 * The controls of one toolbar or panel. addCommand puts a control for a command definition into
 * the row, while itemById, item and count find existing controls. Lookups return the general
 * ToolbarControl interface, and the host's queryInterface reaches more specific ones.
 */
#pragma once
#include <cstddef>
#include <string>

#include "../Base.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_TOOLBARCONTROLS_API XI_EXPORT
#else
#define ADSK_CORE_TOOLBARCONTROLS_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class CommandControl;
class CommandDefinition;
class ToolbarControl;

class ToolbarControls : public Base {
 public:
  ADSK_CORE_TOOLBARCONTROLS_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_TOOLBARCONTROLS_API const char* objectType() const override;
  // The control takes the definition's id. positionID: the control to place it
  // next to (empty: at the end); isBefore: before that control, not after it.
  Ptr<CommandControl> addCommand(const Ptr<CommandDefinition>& commandDefinition, const std::string& positionID = "",
                                 bool isBefore = true) {
    // Only the raw pointer goes to the host, with no extra reference; an empty definition Ptr
    // sends null.
    return addCommand_raw(commandDefinition.get(), positionID.c_str(), isBefore);
  }
  // To reach CommandControl members, convert with Ptr<CommandControl>(control); it queries the
  // object and stays empty when the control is not a command control.
  Ptr<ToolbarControl> itemById(const std::string& id) const { return itemById_raw(id.c_str()); }
  Ptr<ToolbarControl> item(size_t index) const { return item_raw(index); }
  size_t count() const { return count_raw(); }

 protected:
  ADSK_CORE_TOOLBARCONTROLS_API void* queryInterface(const char* id) const override;

 private:
  virtual CommandControl* addCommand_raw(CommandDefinition* commandDefinition, const char* positionID,
                                         bool isBefore) = 0;
  virtual ToolbarControl* itemById_raw(const char* id) const = 0;
  virtual ToolbarControl* item_raw(size_t index) const = 0;
  virtual size_t count_raw() const = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_TOOLBARCONTROLS_API
