/*
 * The common base of toolbar controls such as CommandControl. It reads the control's id from the
 * host and asks the host to delete the control, both through private pure virtuals.
 */
#pragma once
#include <string>

#include "../Base.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_TOOLBARCONTROL_API XI_EXPORT
#else
#define ADSK_CORE_TOOLBARCONTROL_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class ToolbarControl : public Base {
 public:
  ADSK_CORE_TOOLBARCONTROL_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_TOOLBARCONTROL_API const char* objectType() const override;
  std::string id() const { return detail::takeText(id_raw()); }
  // Returns the host's bool answer; any Ptr holding this control keeps its reference either way.
  bool deleteMe() { return deleteMe_raw(); }

 protected:
  ADSK_CORE_TOOLBARCONTROL_API void* queryInterface(const char* id) const override;

 private:
  virtual char* id_raw() const = 0;
  virtual bool deleteMe_raw() = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_TOOLBARCONTROL_API
