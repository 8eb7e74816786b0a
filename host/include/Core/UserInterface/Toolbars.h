#pragma once
#include <cstddef>
#include <string>

#include "../Base.h"

namespace adsk {
namespace core {

class Toolbar;

class Toolbars : public Base {
 public:
  static const char* classType() { return "adsk::core::Toolbars"; }
  static const char* interfaceId() { return classType(); }
  // Empty when there is no item of that id.
  Ptr<Toolbar> itemById(const std::string& id) const { return itemById_raw(id.c_str()); }
  Ptr<Toolbar> item(size_t index) const { return item_raw(index); }
  size_t count() const { return count_raw(); }

 private:
  virtual Toolbar* itemById_raw(const char* id) const = 0;
  virtual Toolbar* item_raw(size_t index) const = 0;
  virtual size_t count_raw() const = 0;
};

}  // namespace core
}  // namespace adsk
