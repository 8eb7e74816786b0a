/*
 * Describes a button the host can run. The text getters copy texts the host allocates,
 * commandCreated returns the event that a handler attaches to, and deleteMe asks the host to
 * remove the definition. Every public member forwards to a private pure virtual that the host
 * implements.
 */
#pragma once
#include <string>

#include "../Base.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_COMMANDDEFINITION_API XI_EXPORT
#else
#define ADSK_CORE_COMMANDDEFINITION_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class CommandCreatedEvent;

class CommandDefinition : public Base {
 public:
  ADSK_CORE_COMMANDDEFINITION_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_COMMANDDEFINITION_API const char* objectType() const override;
  // takeText copies the host's text, gives the buffer back to the host, and yields an empty string
  // when the host returns null.
  std::string id() const { return detail::takeText(id_raw()); }
  std::string name() const { return detail::takeText(name_raw()); }
  std::string tooltip() const { return detail::takeText(tooltip_raw()); }
  std::string resourceFolder() const { return detail::takeText(resourceFolder_raw()); }
  // Fires each time the host creates a new command from this definition.
  Ptr<CommandCreatedEvent> commandCreated() const { return commandCreated_raw(); }
  bool deleteMe() { return deleteMe_raw(); }

 protected:
  ADSK_CORE_COMMANDDEFINITION_API void* queryInterface(const char* id) const override;

 private:
  virtual char* id_raw() const = 0;
  virtual char* name_raw() const = 0;
  virtual char* tooltip_raw() const = 0;
  virtual char* resourceFolder_raw() const = 0;
  virtual CommandCreatedEvent* commandCreated_raw() const = 0;
  virtual bool deleteMe_raw() = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_COMMANDDEFINITION_API
