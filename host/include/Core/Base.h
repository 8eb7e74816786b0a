#pragma once
// Base of every host object.
#include <string>

#include "Memory.h"
#include "OSMacros.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_BASE_API XI_EXPORT
#else
#define ADSK_CORE_BASE_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class Base : public ReferenceCounted {
 public:
  ADSK_CORE_BASE_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  // How many host objects are alive, whoever holds them.
  ADSK_CORE_BASE_API static size_t instances();
  virtual const char* objectType() const = 0;
  // False once the host has deleted the object (references may outlive it).
  virtual bool isValid() const = 0;

  // A new reference to interface T of this object; empty when it is not a T.
  template <class T>
  Ptr<T> cast() const {
    return Ptr<T>(query<T>(), false);
  }
  // Interface T of this object without a reference of its own, or null.
  template <class T>
  T* query() const {
    return static_cast<T*>(queryInterface(T::interfaceId()));
  }

 protected:
  ADSK_CORE_BASE_API Base();
  ADSK_CORE_BASE_API virtual ~Base();
  // The host's own type look-up: the address of the named interface, or null.
  ADSK_CORE_BASE_API virtual void* queryInterface(const char* id) const;
};

namespace detail {
// Copies a text the host handed out and gives its memory back to the host.
inline std::string takeText(char* text) {
  std::string copy = text ? std::string(text) : std::string();
  DeallocateArray(text);
  return copy;
}
}  // namespace detail

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_BASE_API
