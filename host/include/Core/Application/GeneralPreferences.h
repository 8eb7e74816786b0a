/*
 * Exposes the host's general preferences, here the user-interface language, through a getter and a
 * setter that forward to private pure virtual _raw methods the host implements.
 */
#pragma once
#include "../Base.h"
#include "../CoreTypeDefs.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_GENERALPREFERENCES_API XI_EXPORT
#else
#define ADSK_CORE_GENERALPREFERENCES_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class GeneralPreferences : public Base {
 public:
  ADSK_CORE_GENERALPREFERENCES_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_GENERALPREFERENCES_API const char* objectType() const override;
  // The user-interface language; a new value takes effect at the host's next start.
  UserLanguages userLanguage() const { return userLanguage_raw(); }
  // Returns the bool that userLanguage_raw reports for storing the new value.
  bool userLanguage(UserLanguages value) { return userLanguage_raw(value); }

 protected:
  ADSK_CORE_GENERALPREFERENCES_API void* queryInterface(const char* id) const override;

 private:
  virtual UserLanguages userLanguage_raw() const = 0;
  virtual bool userLanguage_raw(UserLanguages value) = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_GENERALPREFERENCES_API
