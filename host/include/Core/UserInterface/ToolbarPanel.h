/*
 * A panel of controls in the host's interface, exposing its id and its ToolbarControls. The id
 * text is copied and freed through takeText, and controls comes back as a Ptr that owns the host's
 * reference.
 */
#pragma once
#include <string>

#include "../Base.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_TOOLBARPANEL_API XI_EXPORT
#else
#define ADSK_CORE_TOOLBARPANEL_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class ToolbarControls;

class ToolbarPanel : public Base {
 public:
  ADSK_CORE_TOOLBARPANEL_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_TOOLBARPANEL_API const char* objectType() const override;
  std::string id() const { return detail::takeText(id_raw()); }
  Ptr<ToolbarControls> controls() const { return controls_raw(); }

 protected:
  ADSK_CORE_TOOLBARPANEL_API void* queryInterface(const char* id) const override;

 private:
  virtual char* id_raw() const = 0;
  virtual ToolbarControls* controls_raw() const = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_TOOLBARPANEL_API
