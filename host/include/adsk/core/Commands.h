/*
 * Wraps the host's command objects. A definition made through CommandDefinitions carries a
 * command-created event, and each press yields a Command whose execute event handlers can join.
 * Every accessor turns the host's raw pointer into a Ptr that takes over the count the host
 * already added. Raw texts become std::string through detail::takeText, which also frees the
 * host's copy.
 */
#pragma once
#include <string>

#include "Base.h"
#include "Events.h"

namespace adsk {
namespace core {

class CommandDefinition : public Base {
 public:
  static const char* classType() { return "adsk::core::CommandDefinition"; }
  std::string id() const { return detail::takeText(id_raw()); }
  std::string name() const { return detail::takeText(name_raw()); }
  std::string tooltip() const { return detail::takeText(tooltip_raw()); }
  std::string resourceFolder() const { return detail::takeText(resourceFolder_raw()); }
  Ptr<CommandCreatedEvent> commandCreated() const { return {commandCreated_raw(), false}; }
  // Returns the host's success flag. Ptr copies the add-in still holds point at the object
  // afterwards, so check isValid before using them.
  virtual bool deleteMe() = 0;

 private:
  virtual char* id_raw() const = 0;
  virtual char* name_raw() const = 0;
  virtual char* tooltip_raw() const = 0;
  virtual char* resourceFolder_raw() const = 0;
  virtual CommandCreatedEvent* commandCreated_raw() const = 0;
};

class CommandDefinitions : public Base {
 public:
  static const char* classType() { return "adsk::core::CommandDefinitions"; }
  // Empty when the host refuses, for instance because the id is taken.
  Ptr<CommandDefinition> addButtonDefinition(const std::string& id, const std::string& name, const std::string& tooltip,
                                             const std::string& resourceFolder = std::string()) {
    // c_str() never yields null, so an omitted resourceFolder reaches the host as an empty C
    // string.
    return {addButtonDefinition_raw(id.c_str(), name.c_str(), tooltip.c_str(), resourceFolder.c_str()), false};
  }
  // Gives an empty Ptr when no definition has that id, so it can be checked before
  // addButtonDefinition to avoid the taken-id refusal.
  Ptr<CommandDefinition> itemById(const std::string& id) const { return {itemById_raw(id.c_str()), false}; }
  virtual size_t count() const = 0;
  // Valid indexes run from 0 to count() - 1; a null answer from the host becomes an empty Ptr.
  Ptr<CommandDefinition> item(size_t index) const { return {item_raw(index), false}; }

 private:
  virtual CommandDefinition* addButtonDefinition_raw(const char* id, const char* name, const char* tooltip,
                                                     const char* resourceFolder) = 0;
  virtual CommandDefinition* itemById_raw(const char* id) const = 0;
  virtual CommandDefinition* item_raw(size_t index) const = 0;
};

// One press of a button: the host creates a new command for every press.
class Command : public Base {
 public:
  static const char* classType() { return "adsk::core::Command"; }
  Ptr<CommandDefinition> parentCommandDefinition() const { return {parentCommandDefinition_raw(), false}; }
  Ptr<CommandEvent> execute() const { return {execute_raw(), false}; }
  // Whether the host offers the command again for repetition after it ran.
  virtual bool isRepeatable() const = 0;
  virtual bool isRepeatable(bool value) = 0;

 private:
  virtual CommandDefinition* parentCommandDefinition_raw() const = 0;
  virtual CommandEvent* execute_raw() const = 0;
};

// Defined here because Events.h only forward-declares Command, and Ptr<Command> needs the complete
// type to add and release references.
inline Ptr<Command> CommandCreatedEventArgs::command() const { return {command_raw(), false}; }
inline Ptr<Command> CommandEventArgs::command() const { return {command_raw(), false}; }

}  // namespace core
}  // namespace adsk
