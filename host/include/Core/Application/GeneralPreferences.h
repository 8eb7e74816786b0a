#pragma once
#include "../Base.h"
#include "../CoreTypeDefs.h"

namespace adsk {
namespace core {

class GeneralPreferences : public Base {
 public:
  static const char* classType() { return "adsk::core::GeneralPreferences"; }
  static const char* interfaceId() { return classType(); }
  // The user-interface language; a new value takes effect at the host's next start.
  UserLanguages userLanguage() const { return userLanguage_raw(); }
  bool userLanguage(UserLanguages value) { return userLanguage_raw(value); }

 private:
  virtual UserLanguages userLanguage_raw() const = 0;
  virtual bool userLanguage_raw(UserLanguages value) = 0;
};

}  // namespace core
}  // namespace adsk
