/*
 * Declares the host's preferences interface. The add-in calls the public getter, and the host
 * supplies the private pure virtual behind it.
 */
#pragma once
#include "../Base.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_PREFERENCES_API XI_EXPORT
#else
#define ADSK_CORE_PREFERENCES_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class GeneralPreferences;

class Preferences : public Base {
 public:
  ADSK_CORE_PREFERENCES_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_PREFERENCES_API const char* objectType() const override;
  // The raw pointer is attached rather than addref'd, so the Ptr takes over the host's reference
  // and releases it when destroyed. GeneralPreferences is only declared here, so counting goes
  // through ReferenceCounted.
  Ptr<GeneralPreferences> generalPreferences() const { return generalPreferences_raw(); }

 protected:
  ADSK_CORE_PREFERENCES_API void* queryInterface(const char* id) const override;

 private:
  virtual GeneralPreferences* generalPreferences_raw() const = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_PREFERENCES_API
