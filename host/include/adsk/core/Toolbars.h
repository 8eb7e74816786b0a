/*
 * Declares the toolbar tree. Toolbars and ToolbarPanelList find containers by id or index, each
 * container exposes a ToolbarControls row, and addCommand puts a CommandDefinition's button into
 * that row. Look-ups by id return plain ToolbarControls; converting one to Ptr<CommandControl>
 * runs a dynamic_cast and gives an empty Ptr when the control runs no command. Texts come back
 * through takeText, which frees the host's copy.
 */
#pragma once
#include <string>

#include "Base.h"
#include "Commands.h"

namespace adsk {
namespace core {

class ToolbarControl : public Base {
 public:
  static const char* classType() { return "adsk::core::ToolbarControl"; }
  std::string id() const { return detail::takeText(id_raw()); }
  virtual bool deleteMe() = 0;

 private:
  virtual char* id_raw() const = 0;
};

// A control that runs a command definition.
class CommandControl : public ToolbarControl {
 public:
  static const char* classType() { return "adsk::core::CommandControl"; }
  // Redeclared because the inherited Base::interfaceId calls Base::classType and would name Base,
  // not CommandControl.
  static const char* interfaceId() { return classType(); }
  Ptr<CommandDefinition> commandDefinition() const { return {commandDefinition_raw(), false}; }
  // Whether the button is also shown in the panel's visible row.
  virtual bool isPromoted() const = 0;
  // Returns the host's success flag, not the new value.
  virtual bool isPromoted(bool value) = 0;

 private:
  virtual CommandDefinition* commandDefinition_raw() const = 0;
};

class ToolbarControls : public Base {
 public:
  static const char* classType() { return "adsk::core::ToolbarControls"; }
  // positionID: the control to place it next to (empty: at the end);
  // isBefore: before that control rather than after it.
  Ptr<CommandControl> addCommand(const Ptr<CommandDefinition>& definition,
                                 const std::string& positionID = std::string(), bool isBefore = true) {
    // definition.get() passes the raw pointer without adding a count. An empty definition goes
    // through as null rather than throwing, because get() does no check.
    return {addCommand_raw(definition.get(), positionID.c_str(), isBefore), false};
  }
  // The result is typed as a plain control. To reach isPromoted or commandDefinition, convert it
  // to Ptr<CommandControl>, which stays empty for controls that run no command.
  Ptr<ToolbarControl> itemById(const std::string& id) const { return {itemById_raw(id.c_str()), false}; }
  virtual size_t count() const = 0;
  // Valid indexes run from 0 to count() - 1; a null answer becomes an empty Ptr.
  Ptr<ToolbarControl> item(size_t index) const { return {item_raw(index), false}; }

 private:
  virtual CommandControl* addCommand_raw(CommandDefinition* definition, const char* positionID, bool isBefore) = 0;
  virtual ToolbarControl* itemById_raw(const char* id) const = 0;
  virtual ToolbarControl* item_raw(size_t index) const = 0;
};

class Toolbar : public Base {
 public:
  static const char* classType() { return "adsk::core::Toolbar"; }
  std::string id() const { return detail::takeText(id_raw()); }
  Ptr<ToolbarControls> controls() const { return {controls_raw(), false}; }

 private:
  virtual char* id_raw() const = 0;
  virtual ToolbarControls* controls_raw() const = 0;
};

class Toolbars : public Base {
 public:
  static const char* classType() { return "adsk::core::Toolbars"; }
  // Gives an empty Ptr when no toolbar has that id, so test it before calling through it to avoid
  // NullReferenceError.
  Ptr<Toolbar> itemById(const std::string& id) const { return {itemById_raw(id.c_str()), false}; }
  virtual size_t count() const = 0;
  Ptr<Toolbar> item(size_t index) const { return {item_raw(index), false}; }

 private:
  virtual Toolbar* itemById_raw(const char* id) const = 0;
  virtual Toolbar* item_raw(size_t index) const = 0;
};

class ToolbarPanel : public Base {
 public:
  static const char* classType() { return "adsk::core::ToolbarPanel"; }
  std::string id() const { return detail::takeText(id_raw()); }
  Ptr<ToolbarControls> controls() const { return {controls_raw(), false}; }

 private:
  virtual char* id_raw() const = 0;
  virtual ToolbarControls* controls_raw() const = 0;
};

class ToolbarPanelList : public Base {
 public:
  static const char* classType() { return "adsk::core::ToolbarPanelList"; }
  // Gives an empty Ptr when no panel has that id; test it before calling controls().
  Ptr<ToolbarPanel> itemById(const std::string& id) const { return {itemById_raw(id.c_str()), false}; }
  virtual size_t count() const = 0;
  Ptr<ToolbarPanel> item(size_t index) const { return {item_raw(index), false}; }

 private:
  virtual ToolbarPanel* itemById_raw(const char* id) const = 0;
  virtual ToolbarPanel* item_raw(size_t index) const = 0;
};

}  // namespace core
}  // namespace adsk
