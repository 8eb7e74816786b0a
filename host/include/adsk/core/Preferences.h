#pragma once
#include "Base.h"

namespace adsk {
namespace core {

// Values of GeneralPreferences::userLanguage the add-ins rely on.
enum UserLanguages { EnglishLanguage = 0, CzechLanguage = 2 };

class GeneralPreferences : public Base {
 public:
  static const char* classType() { return "adsk::core::GeneralPreferences"; }
  // The user-interface language; it takes effect at the host's next start.
  virtual int userLanguage() const = 0;
  virtual bool userLanguage(int value) = 0;
};

class Preferences : public Base {
 public:
  static const char* classType() { return "adsk::core::Preferences"; }
  Ptr<GeneralPreferences> generalPreferences() const { return {generalPreferences_raw(), false}; }

 private:
  virtual GeneralPreferences* generalPreferences_raw() const = 0;
};

}  // namespace core
}  // namespace adsk
