/*
 * Looks up panels by id or index and gives their count. classType is an inline literal, and every
 * call forwards to a private pure virtual that the host implements.
 */
#pragma once
#include <cstddef>
#include <string>

#include "../Base.h"

namespace adsk {
namespace core {

class ToolbarPanel;

class ToolbarPanelList : public Base {
 public:
  static const char* classType() { return "adsk::core::ToolbarPanelList"; }
  static const char* interfaceId() { return classType(); }
  // Empty when there is no item of that id.
  Ptr<ToolbarPanel> itemById(const std::string& id) const { return itemById_raw(id.c_str()); }
  // The index goes to the host unchecked.
  Ptr<ToolbarPanel> item(size_t index) const { return item_raw(index); }
  size_t count() const { return count_raw(); }

 private:
  virtual ToolbarPanel* itemById_raw(const char* id) const = 0;
  virtual ToolbarPanel* item_raw(size_t index) const = 0;
  virtual size_t count_raw() const = 0;
};

}  // namespace core
}  // namespace adsk
