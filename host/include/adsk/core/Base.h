#pragma once
#include "Ptr.h"

namespace adsk {
namespace core {

// Every host object. Lifetime is counted: Ptr adds and releases references.
class Base {
 public:
  static const char* classType() { return "adsk::core::Base"; }
  static const char* interfaceId() { return classType(); }
  virtual const char* objectType() const = 0;
  // False once the host has deleted the object (references may outlive it).
  virtual bool isValid() const = 0;

  virtual void addReference() = 0;
  virtual void releaseReference() = 0;

 protected:
  virtual ~Base() = default;
};

}  // namespace core
}  // namespace adsk
