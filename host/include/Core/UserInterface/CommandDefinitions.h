/*
 * The host's collection of command definitions: addButtonDefinition creates a new one, while
 * itemById, item and count look up existing ones. Strings reach the host as c_str pointers into
 * the caller's strings. Each returned pointer is attached to a Ptr without an extra reference.
 */
#pragma once
#include <cstddef>
#include <string>

#include "../Base.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_COMMANDDEFINITIONS_API XI_EXPORT
#else
#define ADSK_CORE_COMMANDDEFINITIONS_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class CommandDefinition;

class CommandDefinitions : public Base {
 public:
  ADSK_CORE_COMMANDDEFINITIONS_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_COMMANDDEFINITIONS_API const char* objectType() const override;
  // Empty when the host refuses, for instance because the id is taken.
  Ptr<CommandDefinition> addButtonDefinition(const std::string& id, const std::string& name, const std::string& tooltip,
                                             const std::string& resourceFolder = "") {
    // An omitted resourceFolder reaches the host as an empty string, not as a null pointer.
    return addButtonDefinition_raw(id.c_str(), name.c_str(), tooltip.c_str(), resourceFolder.c_str());
  }
  Ptr<CommandDefinition> itemById(const std::string& id) const { return itemById_raw(id.c_str()); }
  // The index goes to the host unchecked; what happens at or past count() is decided by the host.
  Ptr<CommandDefinition> item(size_t index) const { return item_raw(index); }
  size_t count() const { return count_raw(); }

 protected:
  ADSK_CORE_COMMANDDEFINITIONS_API void* queryInterface(const char* id) const override;

 private:
  virtual CommandDefinition* addButtonDefinition_raw(const char* id, const char* name, const char* tooltip,
                                                     const char* resourceFolder) = 0;
  virtual CommandDefinition* itemById_raw(const char* id) const = 0;
  virtual CommandDefinition* item_raw(size_t index) const = 0;
  virtual size_t count_raw() const = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_COMMANDDEFINITIONS_API
