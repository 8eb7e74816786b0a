/*
 * The host's list of toolbars. itemById, item and count forward to private pure virtuals, and each
 * returned Toolbar pointer is attached to a Ptr that releases the host's reference when destroyed.
 */
#pragma once
#include <cstddef>
#include <string>

#include "../Base.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_TOOLBARS_API XI_EXPORT
#else
#define ADSK_CORE_TOOLBARS_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class Toolbar;

class Toolbars : public Base {
 public:
  ADSK_CORE_TOOLBARS_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_TOOLBARS_API const char* objectType() const override;
  // Empty when there is no item of that id.
  Ptr<Toolbar> itemById(const std::string& id) const { return itemById_raw(id.c_str()); }
  // The index reaches the host unchecked; use count() as the bound when walking the list from 0.
  Ptr<Toolbar> item(size_t index) const { return item_raw(index); }
  size_t count() const { return count_raw(); }

 protected:
  ADSK_CORE_TOOLBARS_API void* queryInterface(const char* id) const override;

 private:
  virtual Toolbar* itemById_raw(const char* id) const = 0;
  virtual Toolbar* item_raw(size_t index) const = 0;
  virtual size_t count_raw() const = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_TOOLBARS_API
