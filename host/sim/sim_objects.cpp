// Behaviour of the simulated host's objects: what the host refuses, where a
// control lands, what deleting does, and the effects it records.
#include "objects.h"

namespace fusionsim {

// --- command definitions ---------------------------------------------------

CommandCreatedEvent* SimCommandDefinition::commandCreated_raw() const {
  // The fault check uses this definition's id. A fault registered for this operation with no id,
  // or with exactly this id, makes the call set error 2 and return nullptr instead of the event.
  if (failing("CommandDefinition.commandCreated", id_)) {
    setLastError(2, "the command-created event of \"" + id_ + "\" is not available");
    return nullptr;
  }
  return handOut(created_);
}

// Deletion goes through the host's current definition list. A definition that is no longer valid,
// or that is not in that list, returns false and records no effect.
bool SimCommandDefinition::deleteMe_raw() { return isValid() && definitionsOfHost()->removeItem(this); }

// Entries are matched by pointer identity, not by id, so only this exact object is removed.
bool SimCommandDefinitions::removeItem(const SimCommandDefinition* d) {
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if (it->get() == d) {
      // The entry is copied out before the erase so the definition can still be invalidated and
      // named in the effect once it has left the list.
      Ptr<SimCommandDefinition> keep = *it;
      items_.erase(it);
      keep->invalidate();
      effect("command definition removed: " + keep->idText());
      return true;
    }
  // A pointer that is not in the list, for example one already removed, leaves the list untouched
  // and returns false.
  return false;
}

// Returns the first exact id match, or an empty pointer. It is used both to refuse duplicates and
// by the driver's queries.
Ptr<SimCommandDefinition> SimCommandDefinitions::find(const std::string& id) const {
  for (const auto& d : items_)
    if (d->idText() == id) return d;
  return Ptr<SimCommandDefinition>();
}

CommandDefinition* SimCommandDefinitions::addButtonDefinition_raw(const char* id, const char* name, const char* tooltip,
                                                                  const char* resourceFolder) {
  // A null id becomes the empty string, which the next check refuses with error 3 and no effect
  // line.
  std::string sid = id ? id : "";
  if (sid.empty()) {
    setLastError(3, "a command definition needs an id");
    return nullptr;
  }
  // The duplicate check comes before the fault check, so a duplicate id is reported as a duplicate
  // even while a fault is set for it.
  if (find(sid)) {
    setLastError(3, "a command definition with the id \"" + sid + "\" already exists");
    effect("command definition refused: " + sid + " (the id exists)");
    return nullptr;
  }
  if (failing("CommandDefinitions.addButtonDefinition", sid)) {
    setLastError(3, "the command definition \"" + sid + "\" could not be created");
    effect("command definition refused: " + sid);
    return nullptr;
  }
  // Null name, tooltip or folder are stored as empty strings and appear as "" in the effect line.
  auto d =
      make<SimCommandDefinition>(sid, name ? name : "", tooltip ? tooltip : "", resourceFolder ? resourceFolder : "");
  items_.push_back(d);
  effect("command definition added: " + sid + " name " + quoted(name ? name : "") + " tooltip " +
         quoted(tooltip ? tooltip : "") + " resources " + quoted(resourceFolder ? resourceFolder : ""));
  return handOut(d);
}

CommandDefinition* SimCommandDefinitions::itemById_raw(const char* id) const {
  // A null id is searched as the empty string. The operation name is the fault key passed to
  // lookUp, and the lambda gives it each entry's id.
  return lookUp<CommandDefinition>("CommandDefinitions.itemById", "command definition", items_, id ? id : "",
                                   [](const Ptr<SimCommandDefinition>& d) { return d->idText(); });
}

CommandDefinition* SimCommandDefinitions::item_raw(size_t index) const {
  // An out-of-range index returns nullptr without setting any last error.
  return index < items_.size() ? handOut(items_[index]) : nullptr;
}

CommandDefinition* SimCommand::parentCommandDefinition_raw() const {
  // The fault key is the id of the definition this command was made from, so one fault can target
  // the commands of a single button.
  if (failing("Command.parentCommandDefinition", definition_->idText())) {
    setLastError(2, "the command has no definition");
    return nullptr;
  }
  return handOut(definition_);
}

CommandEvent* SimCommand::execute_raw() const {
  if (failing("Command.execute", definition_->idText())) {
    setLastError(2, "the execute event is not available");
    return nullptr;
  }
  return handOut(execute_);
}

// --- controls --------------------------------------------------------------

bool SimControl::deleteMe_raw() { return owner_ && isValid() && owner_->removeItem(this); }
// Controls seeded by the host itself are never deletable. This always sets error 3 and returns
// false, and the toolbar stays unchanged.
bool SimHostControl::deleteMe_raw() {
  setLastError(3, "the host's own control \"" + id_ + "\" cannot be deleted");
  return false;
}

SimToolbarControls::SimToolbarControls(std::string kind, std::string owner, std::vector<std::string> hostControls)
    : kind_(std::move(kind)), owner_(std::move(owner)) {
  // Host controls are seeded in the order given, for example NewDocumentCommand,
  // SaveDocumentCommand, UndoCommand, RedoCommand for QAT.
  for (auto& id : hostControls) items_.push_back(make<SimHostControl>(id));
}

SimToolbarControls::~SimToolbarControls() {
  // Only add-in controls are detached. Host controls fail the SimControl cast and are left as they
  // are.
  for (auto& c : items_)
    if (auto* own = dynamic_cast<SimControl*>(c.get())) own->detach();
}

namespace {
// Both control kinds carry an id. Any other type gives the empty string, which never equals the
// non-empty ids that callers search for.
std::string idOf(const Ptr<ToolbarControl>& c) {
  if (auto* own = dynamic_cast<SimControl*>(c.get())) return own->idText();
  if (auto* host = dynamic_cast<SimHostControl*>(c.get())) return host->idText();
  return std::string();
}
}  // namespace

// Lists ids in current order, host and add-in controls alike. Effect rows and the driver's queries
// are built from it.
std::vector<std::string> SimToolbarControls::ids() const {
  std::vector<std::string> out;
  for (const auto& c : items_) out.push_back(idOf(c));
  return out;
}

// Only add-in controls are searched, so a command id equal to a host control's id never matches
// here. share turns the found raw pointer back into a Ptr.
Ptr<SimControl> SimToolbarControls::findCommandControl(const std::string& commandId) const {
  for (const auto& c : items_)
    if (auto* own = dynamic_cast<SimControl*>(c.get()))
      if (own->idText() == commandId) return share(own);
  return Ptr<SimControl>();
}

bool SimToolbarControls::removeItem(const ToolbarControl* c) {
  for (auto it = items_.begin(); it != items_.end(); ++it)
    if (it->get() == c) {
      Ptr<ToolbarControl> keep = *it;
      items_.erase(it);
      // Host controls have no invalidate or detach step. Only an add-in control is invalidated and
      // detached once it is out of the list.
      if (auto* own = dynamic_cast<SimControl*>(keep.get())) {
        own->invalidate();
        own->detach();
      }
      std::string row;
      // The row is rebuilt after the erase, so the effect shows what remains, for example "control
      // removed: …: MyCmd -> [NewDocumentCommand, SaveDocumentCommand]".
      for (const auto& id : ids()) row += (row.empty() ? "" : ", ") + id;
      effect("control removed: " + where() + ": " + idOf(keep) + " -> [" + row + "]");
      return true;
    }
  return false;
}

CommandControl* SimToolbarControls::addCommand_raw(CommandDefinition* definition, const char* positionID,
                                                   bool isBefore) {
  // Only definitions made by this host that are still valid are accepted. A deleted definition is
  // refused here with error 3.
  auto* def = dynamic_cast<SimCommandDefinition*>(definition);
  if (!def || !def->isValid()) {
    setLastError(3, "a control needs a valid command definition");
    return nullptr;
  }
  const std::string id = def->idText();
  // Unlike addButtonDefinition, the fault is checked before the duplicate, so a fault hides a
  // duplicate.
  if (failing("ToolbarControls.addCommand", id)) {
    setLastError(3, "the control \"" + id + "\" could not be added to the " + kind_);
    effect("control refused: " + where() + ": " + id);
    return nullptr;
  }
  // Duplicates are checked by id across host and add-in controls together.
  for (const auto& c : items_)
    if (idOf(c) == id) {
      setLastError(3, "the " + kind_ + " already has a control \"" + id + "\"");
      effect("control refused: " + where() + ": " + id + " (already there)");
      return nullptr;
    }
  // An empty or unknown position id puts the control at the end.
  size_t at = items_.size();
  const std::string position = positionID ? positionID : "";
  // With QAT [NewDocumentCommand, SaveDocumentCommand, UndoCommand, RedoCommand] and position
  // SaveDocumentCommand, isBefore gives at = 1 and otherwise at = 2. An id that is not found keeps
  // at at the list size.
  for (size_t i = 0; i < items_.size() && !position.empty(); ++i)
    if (idOf(items_[i]) == position) at = isBefore ? i : i + 1;
  auto control = make<SimControl>(id, share(def), this);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Ptr<ToolbarControl>(control));
  std::string row;
  for (const auto& x : ids()) row += (row.empty() ? "" : ", ") + x;
  // A non-empty position is named in the effect even when it was not found and the control went to
  // the end.
  std::string how = position.empty() ? "at the end" : (isBefore ? "before " : "after ") + position;
  effect("control added: " + where() + ": " + id + " " + how + " -> [" + row + "]");
  return handOut(control);
}

ToolbarControl* SimToolbarControls::itemById_raw(const char* id) const {
  // kind and owner form the text used for errors, for example "control in the toolbar QAT".
  return lookUp<ToolbarControl>("ToolbarControls.itemById", "control in the " + kind_ + " " + owner_, items_,
                                id ? id : "", [](const Ptr<ToolbarControl>& c) { return idOf(c); });
}

ToolbarControl* SimToolbarControls::item_raw(size_t index) const {
  return index < items_.size() ? handOut(items_[index]) : nullptr;
}

// --- palettes --------------------------------------------------------------

std::string SimPalette::describe() const {
  // Produces one line, for example palette P "Title" url "page.html" 400x300 hidden docking 0. The
  // docking state is written as its number.
  return "palette " + id_ + " " + quoted(name_) + " url " + quoted(url_) + " " + std::to_string(width_) + "x" +
         std::to_string(height_) + (visible_ ? " visible" : " hidden") + " docking " + std::to_string(docking_);
}

bool SimPalette::isVisible_raw(bool value) {
  if (!isValid()) return false;
  // An effect is recorded only on a real change. Setting the current value records nothing but
  // still returns true.
  if (value != visible_)
    effect(std::string(value ? "palette shown: " : "palette hidden: ") + id_ + " url " + quoted(url_));
  visible_ = value;
  return true;
}

bool SimPalette::dockingState_raw(PaletteDockingStates value) {
  if (!isValid()) return false;
  // Unlike isVisible, this records an effect on every call, even when the state is unchanged.
  docking_ = value;
  effect("palette docked: " + id_ + " state " + std::to_string(value));
  return true;
}

HTMLEvent* SimPalette::incomingFromHTML_raw() const {
  if (failing("Palette.incomingFromHTML", id_)) {
    setLastError(2, "the palette \"" + id_ + "\" has no HTML event");
    return nullptr;
  }
  return handOut(html_);
}

// The palette removes itself from the host's list directly. A palette no longer in that list, such
// as one from before a reset, returns false.
bool SimPalette::deleteMe_raw() {
  auto& items = palettesOfHost()->items;
  for (auto it = items.begin(); it != items.end(); ++it)
    if (it->get() == this) {
      Ptr<SimPalette> keep = *it;
      items.erase(it);
      invalidate();
      effect("palette removed: " + id_);
      return true;
    }
  return false;
}

Ptr<SimPalette> SimPalettes::find(const std::string& id) const {
  for (const auto& p : items)
    if (p->idText() == id) return p;
  return Ptr<SimPalette>();
}

Palette* SimPalettes::itemById_raw(const char* id) const {
  return lookUp<Palette>("Palettes.itemById", "palette", items, id ? id : "",
                         [](const Ptr<SimPalette>& p) { return p->idText(); });
}

Palette* SimPalettes::add_raw(const char* id, const char* name, const char* htmlFileURL, bool isVisible,
                              bool showCloseButton, bool isResizable, int width, int height, bool useNewWebBrowser) {
  std::string sid = id ? id : "";
  // An empty id, a duplicate and a fault all get the same error 3 text and effect, so callers
  // cannot tell them apart.
  if (sid.empty() || find(sid) || failing("Palettes.add", sid)) {
    setLastError(3, "the palette \"" + sid + "\" could not be created");
    effect("palette refused: " + sid);
    return nullptr;
  }
  // The close-button, resizable and browser flags are not stored. They appear only in the effect
  // line.
  auto p = make<SimPalette>(sid, name ? name : "", htmlFileURL ? htmlFileURL : "", width, height);
  items.push_back(p);
  effect("palette added: " + sid + " title " + quoted(name ? name : "") + " url " +
         quoted(htmlFileURL ? htmlFileURL : "") + " size " + std::to_string(width) + "x" + std::to_string(height) +
         (showCloseButton ? " close-button" : "") + (isResizable ? " resizable" : "") +
         (useNewWebBrowser ? " new-browser" : ""));
  // Visibility is applied after the palette is listed, so any "palette shown" or "palette hidden"
  // line follows "palette added".
  p->isVisible(isVisible);
  return handOut(p);
}

// --- preferences -----------------------------------------------------------

bool SimGeneralPreferences::userLanguage_raw(UserLanguages value) {
  // On a fault the value in memory is left unchanged and nothing is written to disk.
  if (failing("GeneralPreferences.userLanguage")) {
    setLastError(3, "the preference userLanguage could not be written");
    effect("preference refused: general userLanguage = " + std::to_string(value));
    return false;
  }
  language = value;
  effect("preference written: general userLanguage = " + std::to_string(value));
  // Saved after the change in memory. With no profile folder set, nothing reaches disk.
  persistPreferences();
  return true;
}

GeneralPreferences* SimPreferences::generalPreferences_raw() const {
  // Unlike most getters here, a fault returns nullptr without setting any last error.
  if (failing("Preferences.generalPreferences")) return nullptr;
  return handOut(general);
}

}  // namespace fusionsim
