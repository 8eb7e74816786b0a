#pragma once
#include "../Base.h"

namespace adsk {
namespace core {

class GeneralPreferences;

class Preferences : public Base {
 public:
  static const char* classType() { return "adsk::core::Preferences"; }
  static const char* interfaceId() { return classType(); }
  Ptr<GeneralPreferences> generalPreferences() const { return generalPreferences_raw(); }

 private:
  virtual GeneralPreferences* generalPreferences_raw() const = 0;
};

}  // namespace core
}  // namespace adsk
