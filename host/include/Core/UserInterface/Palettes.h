/*
 * The host's collection of palettes: add creates one that shows the page at htmlFileURL, while
 * itemById, item and count find existing ones. Each method forwards its arguments, with strings as
 * c_str pointers, to a private pure virtual. It wraps the returned pointer in a Ptr that takes
 * over the host's reference.
 */
#pragma once
#include <cstddef>
#include <string>

#include "../Base.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_PALETTES_API XI_EXPORT
#else
#define ADSK_CORE_PALETTES_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class Palette;

class Palettes : public Base {
 public:
  ADSK_CORE_PALETTES_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_PALETTES_API const char* objectType() const override;
  // Empty when the host refuses, for instance because the id is taken.
  Ptr<Palette> add(const std::string& id, const std::string& name, const std::string& htmlFileURL, bool isVisible,
                   bool showCloseButton, bool isResizable, int width = 200, int height = 200,
                   bool useNewWebBrowser = true) {
    // Omitted arguments default to a 200 by 200 size and useNewWebBrowser true. isVisible,
    // showCloseButton and isResizable have no defaults and must be given.
    return add_raw(id.c_str(), name.c_str(), htmlFileURL.c_str(), isVisible, showCloseButton, isResizable, width,
                   height, useNewWebBrowser);
  }
  // If the host returns null, the Ptr is empty and tests false, and operator-> on it throws
  // std::exception.
  Ptr<Palette> itemById(const std::string& id) const { return itemById_raw(id.c_str()); }
  Ptr<Palette> item(size_t index) const { return item_raw(index); }
  size_t count() const { return count_raw(); }

 protected:
  ADSK_CORE_PALETTES_API void* queryInterface(const char* id) const override;

 private:
  virtual Palette* add_raw(const char* id, const char* name, const char* htmlFileURL, bool isVisible,
                           bool showCloseButton, bool isResizable, int width, int height, bool useNewWebBrowser) = 0;
  virtual Palette* itemById_raw(const char* id) const = 0;
  virtual Palette* item_raw(size_t index) const = 0;
  virtual size_t count_raw() const = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_PALETTES_API
