#pragma once
#include <string>

#include "../Base.h"

namespace adsk {
namespace core {

class ToolbarControl : public Base {
 public:
  static const char* classType() { return "adsk::core::ToolbarControl"; }
  static const char* interfaceId() { return classType(); }
  std::string id() const { return detail::takeText(id_raw()); }
  bool deleteMe() { return deleteMe_raw(); }

 private:
  virtual char* id_raw() const = 0;
  virtual bool deleteMe_raw() = 0;
};

}  // namespace core
}  // namespace adsk
