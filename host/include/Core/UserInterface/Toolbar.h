/*
 * A host toolbar, seen through its id and its controls. classType is an inline literal, and both
 * getters forward to private pure virtuals.
 */
#pragma once
#include <string>

#include "../Base.h"

namespace adsk {
namespace core {

class ToolbarControls;

class Toolbar : public Base {
 public:
  static const char* classType() { return "adsk::core::Toolbar"; }
  static const char* interfaceId() { return classType(); }
  std::string id() const { return detail::takeText(id_raw()); }
  Ptr<ToolbarControls> controls() const { return controls_raw(); }

 private:
  virtual char* id_raw() const = 0;
  virtual ToolbarControls* controls_raw() const = 0;
};

}  // namespace core
}  // namespace adsk
