/*
 * Each simulated object derives from Obj over its interface, which counts references and can be
 * marked invalid. make, handOut and share move objects between host-side Ptrs and the raw pointers
 * the interfaces return, and textOut hands texts out in malloc'd memory. SimEvent keeps its
 * handlers in order and registers itself in a static list, so a destroyed handler can be dropped
 * from every event. Definitions own their command-created event, each SimCommand its execute
 * event, and palettes their HTML event; toolbars and panels each own one SimToolbarControls row.
 * Look-ups and adds consult failing for injected faults and report through setLastError.
 */
#pragma once
// The simulated host's objects behind the adsk::core interfaces.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <Core/CoreAll.h>

namespace fusionsim {

using namespace adsk::core;

// Reference counting shared by every host object. Objects die with their last
// reference; the host holds its own references to what it keeps. The type
// look-up is the interfaces' own (interface_exports.cpp).
template <typename Interface>
class Obj : public Interface {
 public:
  // Stays true until invalidate is called; the object itself lives on as long as references
  // remain.
  bool isValid() const override { return valid_; }
  void addref() override { ++refs_; }
  void release() override {
    // Deletes the object when the count drops to zero, so nothing may touch it after its last
    // release.
    if (--refs_ == 0) delete this;
  }
  int refcount() const override { return refs_; }
  // Makes the add-ins' isValid report false, while references to the object stay usable.
  void invalidate() { valid_ = false; }

 private:
  int refs_ = 0;
  bool valid_ = true;
};

template <typename T, typename... Args>
Ptr<T> make(Args&&... args) {
  return Ptr<T>(new T(std::forward<Args>(args)...), false);
}

// Hands an object out through the interface: the receiver owns one count.
template <typename T>
T* handOut(const Ptr<T>& p) {
  return p.getCopy();
}

// A shared reference to an object the host already holds.
template <typename T>
Ptr<T> share(T* object) {
  return Ptr<T>(object, false);
}

// Texts go out in memory the add-in gives back through DeallocateArrayInternal.
inline char* textOut(const std::string& s) {
  // One extra byte is allocated so the terminating null is copied too. If allocation fails the
  // add-in gets null, which takeText turns into an empty string.
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  if (p) std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

// The host's side of the state shared by the objects (sim_state.cpp).
void effect(const std::string& line);
void setLastError(int number, const std::string& description);
// True when fusionsim::fail was called for this operation, either with no id or with this id.
bool failing(const char* operation, const std::string& id = std::string());
std::string quoted(const std::string& text);
// Gives the queued answer if there is one. Otherwise it gives the default for these buttons, as
// described at fusionsim::queueAnswer.
int nextAnswer(int buttons);
void persistPreferences();
class SimCommandDefinitions;
class SimPalettes;
Ptr<SimCommandDefinitions> definitionsOfHost();
Ptr<SimPalettes> palettesOfHost();

// Events: handlers in the order added; a destroyed handler is forgotten.
class EventRegistry {
 public:
  static void forget(EventHandler* handler);
};

template <typename Interface, typename Handler, typename Args>
class SimEvent : public Obj<Interface> {
 public:
  SimEvent(std::string name, std::string failKey, std::string failId)
      : name_(std::move(name)), failKey_(std::move(failKey)), failId_(std::move(failId)) {
    // Every event enters the shared list so forgetEverywhere can reach it; the destructor takes it
    // out again.
    all().push_back(this);
  }
  ~SimEvent() override {
    auto& v = all();
    for (auto it = v.begin(); it != v.end(); ++it)
      if (*it == this) {
        // Stops after the first match, because the constructor registers each event once.
        v.erase(it);
        break;
      }
  }
  bool add_raw(Handler* handler) override {
    // A null handler and an injected fault fail the same way: last error 3, false returned, and
    // nothing registered.
    if (!handler || failing(failKey_.c_str(), failId_)) {
      setLastError(3, "the handler could not be added to " + name_);
      return false;
    }
    // Duplicates are not checked, so a handler added twice is delivered to twice by fire.
    handlers_.push_back(handler);
    return true;
  }
  bool remove_raw(Handler* handler) override {
    // Removes only the first matching entry, so a handler added twice stays registered once after
    // one remove.
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (*it == handler) {
        handlers_.erase(it);
        return true;
      }
    return false;
  }
  // Delivers to every handler; an exception that escapes one is the host's to
  // report, and the others still get the event.
  void fire(const Ptr<Args>& args);
  size_t handlerCount() const { return handlers_.size(); }
  char* name_raw() const override { return textOut(name_); }
  // Always null: simulated events name no sender.
  Base* sender_raw() const override { return nullptr; }
  const std::string& name() const { return name_; }

  static void forgetEverywhere(EventHandler* handler) {
    // Compares through EventHandler* because handlers_ holds the derived handler kind. erase
    // returns the next position, so erasing does not skip the entry after it.
    for (SimEvent* e : all()) {
      auto& h = e->handlers_;
      for (auto it = h.begin(); it != h.end();)
        it = (static_cast<EventHandler*>(*it) == handler) ? h.erase(it) : it + 1;
    }
  }

 private:
  // Never destroyed: handlers of add-ins and tests may die after the host library.
  static std::vector<SimEvent*>& all() {
    static std::vector<SimEvent*>& events = *new std::vector<SimEvent*>();
    return events;
  }
  std::string name_, failKey_, failId_;
  std::vector<Handler*> handlers_;
};

void reportEscaped(const std::string& where, const std::string& what);

// Lookup of an item by id with the host's fault injection and last-error rules.
template <typename Item, typename List, typename IdOf>
Item* lookUp(const char* operation, const std::string& kind, const List& items, const std::string& id, IdOf idOf) {
  // An injected fault skips the search, so the call fails exactly as for an unknown id: last error
  // 2 and null. For example, fail(operation, "X") makes only the look-up of X fail, while other
  // ids still resolve.
  if (!failing(operation, id))
    for (const auto& item : items)
      if (idOf(item) == id) return handOut(item);
  setLastError(2, "no " + kind + " with the id \"" + id + "\" was found");
  return nullptr;
}

template <typename Interface, typename Handler, typename Args>
void SimEvent<Interface, Handler, Args>::fire(const Ptr<Args>& args) {
  // Iterates a copy, so a handler that adds or removes handlers during notify does not invalidate
  // the loop.
  std::vector<Handler*> snapshot = handlers_;
  for (Handler* h : snapshot) {
    // A handler that an earlier handler removed in this round is skipped. One added during the
    // round is not in the snapshot and first hears the next fire.
    bool stillThere = false;
    for (Handler* x : handlers_) stillThere = stillThere || x == h;
    if (!stillThere) continue;
    try {
      h->notify(args);
    } catch (const std::exception& e) {
      reportEscaped("a handler of " + name_, e.what());
    } catch (...) {
      reportEscaped("a handler of " + name_, "unknown exception");
    }
  }
}

using SimApplicationEvent = SimEvent<ApplicationEvent, ApplicationEventHandler, ApplicationEventArgs>;
using SimCommandCreatedEvent = SimEvent<CommandCreatedEvent, CommandCreatedEventHandler, CommandCreatedEventArgs>;
using SimCommandEvent = SimEvent<CommandEvent, CommandEventHandler, CommandEventArgs>;
using SimHTMLEvent = SimEvent<HTMLEvent, HTMLEventHandler, HTMLEventArgs>;

// Arguments of an event the simulator fires; it does not say which event.
template <typename Interface>
class SimArgs : public Obj<Interface> {
  Event* firingEvent_raw() const override { return nullptr; }
};

class SimApplicationEventArgs : public SimArgs<ApplicationEventArgs> {
 public:
  explicit SimApplicationEventArgs(bool offline) : offline_(offline) {}

 private:
  // offline_ backs both answers: hasInternetAccess is always its negation.
  bool isOffLine_raw() const override { return offline_; }
  // Changes only these arguments, not the host's connection state.
  bool isOffLine_raw(bool value) override {
    offline_ = value;
    return true;
  }
  bool hasInternetAccess_raw() const override { return !offline_; }
  bool offline_;
};

class SimHTMLEventArgs : public SimArgs<HTMLEventArgs> {
 public:
  SimHTMLEventArgs(std::string action, std::string data) : action_(std::move(action)), data_(std::move(data)) {}

 private:
  char* action_raw() const override { return textOut(action_); }
  char* data_raw() const override { return textOut(data_); }
  char* returnData_raw() const override { return textOut(returnData_); }
  bool returnData_raw(const char* value) override {
    // Null is stored as empty, because a std::string cannot be built from a null pointer.
    returnData_ = value ? value : "";
    return true;
  }
  std::string action_, data_, returnData_;
};

// --- commands --------------------------------------------------------------

class SimCommandDefinition : public Obj<CommandDefinition> {
 public:
  SimCommandDefinition(std::string id, std::string name, std::string tooltip, std::string resources)
      : id_(std::move(id)),
        name_(std::move(name)),
        tooltip_(std::move(tooltip)),
        resources_(std::move(resources)),
        created_(make<SimCommandCreatedEvent>("the command-created event of " + id_, "CommandCreatedEvent.add", id_)) {}
  bool deleteMe_raw() override;
  const std::string& idText() const { return id_; }
  const std::string& nameText() const { return name_; }
  // Returns a further reference to the same event, so the simulator can fire it when the button is
  // pressed.
  Ptr<SimCommandCreatedEvent> createdEvent() const { return created_; }

 private:
  char* id_raw() const override { return textOut(id_); }
  char* name_raw() const override { return textOut(name_); }
  char* tooltip_raw() const override { return textOut(tooltip_); }
  char* resourceFolder_raw() const override { return textOut(resources_); }
  CommandCreatedEvent* commandCreated_raw() const override;
  std::string id_, name_, tooltip_, resources_;
  Ptr<SimCommandCreatedEvent> created_;
};

class SimCommandDefinitions : public Obj<CommandDefinitions> {
 public:
  size_t count_raw() const override { return items_.size(); }
  bool removeItem(const SimCommandDefinition* d);
  Ptr<SimCommandDefinition> find(const std::string& id) const;

 private:
  CommandDefinition* addButtonDefinition_raw(const char* id, const char* name, const char* tooltip,
                                             const char* resourceFolder) override;
  CommandDefinition* itemById_raw(const char* id) const override;
  CommandDefinition* item_raw(size_t index) const override;
  // Owned definitions, in the order added; item_raw indexes into this vector.
  std::vector<Ptr<SimCommandDefinition>> items_;
};

class SimCommand : public Obj<Command> {
 public:
  // execute_ reads definition_ in its initialiser, which works because definition_ is declared
  // first. Each SimCommand gets its own execute event, so handlers added during one press are not
  // carried to the next.
  explicit SimCommand(Ptr<SimCommandDefinition> definition)
      : definition_(std::move(definition)),
        execute_(make<SimCommandEvent>("the execute event of " + definition_->idText(), "CommandEvent.add",
                                       definition_->idText())) {}
  bool isRepeatable_raw() const override { return repeatable_; }
  bool isRepeatable_raw(bool value) override {
    repeatable_ = value;
    return true;
  }
  Ptr<SimCommandEvent> executeEvent() const { return execute_; }

 private:
  CommandDefinition* parentCommandDefinition_raw() const override;
  CommandEvent* execute_raw() const override;
  Ptr<SimCommandDefinition> definition_;
  Ptr<SimCommandEvent> execute_;
  // A command stays repeatable unless an add-in sets it to false.
  bool repeatable_ = true;
};

class SimCommandCreatedEventArgs : public SimArgs<CommandCreatedEventArgs> {
 public:
  explicit SimCommandCreatedEventArgs(Ptr<SimCommand> c) : command_(std::move(c)) {}

 private:
  // Each call hands out a new count on the same command, so every Ptr the add-in gets refers to
  // this one SimCommand.
  Command* command_raw() const override { return handOut(command_); }
  Ptr<SimCommand> command_;
};

class SimCommandEventArgs : public SimArgs<CommandEventArgs> {
 public:
  explicit SimCommandEventArgs(Ptr<SimCommand> c) : command_(std::move(c)) {}

 private:
  Command* command_raw() const override { return handOut(command_); }
  bool executeFailed_raw() const override { return failed_; }
  bool executeFailed_raw(bool value) override {
    failed_ = value;
    return true;
  }
  char* executeFailedMessage_raw() const override { return textOut(failedMessage_); }
  bool executeFailedMessage_raw(const char* value) override {
    failedMessage_ = value ? value : "";
    return true;
  }
  bool isValidResult_raw() const override { return validResult_; }
  bool isValidResult_raw(bool value) override {
    validResult_ = value;
    return true;
  }
  Ptr<SimCommand> command_;
  bool failed_ = false;
  std::string failedMessage_;
  // Defaults: not failed, no message, and a valid result until the add-in says otherwise.
  bool validResult_ = true;
};

// --- toolbars --------------------------------------------------------------

class SimToolbarControls;

// The host's own controls are plain controls; the add-ins' run a definition.
class SimControl : public Obj<CommandControl> {
 public:
  SimControl(std::string id, Ptr<SimCommandDefinition> definition, SimToolbarControls* owner)
      : id_(std::move(id)), definition_(std::move(definition)), owner_(owner) {}
  bool deleteMe_raw() override;
  bool isPromoted_raw() const override { return promoted_; }
  bool isPromoted_raw(bool value) override {
    promoted_ = value;
    return true;
  }
  const std::string& idText() const { return id_; }
  Ptr<SimCommandDefinition> definition() const { return definition_; }
  // Clears the back pointer to the row. owner_ holds no count, so it must be cleared before the
  // row is destroyed if the control outlives it.
  void detach() { owner_ = nullptr; }

 private:
  char* id_raw() const override { return textOut(id_); }
  CommandDefinition* commandDefinition_raw() const override { return handOut(definition_); }
  std::string id_;
  Ptr<SimCommandDefinition> definition_;
  // A plain pointer: a counted one would let the row and its controls keep each other alive.
  SimToolbarControls* owner_;
  bool promoted_ = false;
};

// The host's own controls answer only as plain controls, not as command controls.
class SimHostControl : public Obj<ToolbarControl> {
 public:
  explicit SimHostControl(std::string id) : id_(std::move(id)) {}
  bool deleteMe_raw() override;
  const std::string& idText() const { return id_; }

 private:
  char* id_raw() const override { return textOut(id_); }
  std::string id_;
};

class SimToolbarControls : public Obj<ToolbarControls> {
 public:
  // where() joins kind and owner with a space, so a kind of "toolbar" and an owner of "X" read
  // "toolbar X".
  SimToolbarControls(std::string kind, std::string owner, std::vector<std::string> hostControls);
  ~SimToolbarControls() override;
  size_t count_raw() const override { return items_.size(); }
  bool removeItem(const ToolbarControl* c);
  std::vector<std::string> ids() const;
  std::string where() const { return kind_ + " " + owner_; }
  Ptr<SimControl> findCommandControl(const std::string& commandId) const;

 private:
  CommandControl* addCommand_raw(CommandDefinition* definition, const char* positionID, bool isBefore) override;
  ToolbarControl* itemById_raw(const char* id) const override;
  ToolbarControl* item_raw(size_t index) const override;
  std::string kind_, owner_;
  // Held as plain controls, so host controls and command controls share one ordered row.
  std::vector<Ptr<ToolbarControl>> items_;
};

// A toolbar or a panel: an id and a row of controls.
template <typename Interface>
class SimControlOwner : public Obj<Interface> {
 public:
  // The row gets the same kind and id, so its where() names this owner.
  SimControlOwner(const char* kind, const std::string& id, std::vector<std::string> hostControls)
      : id_(id), controls_(make<SimToolbarControls>(kind, id, std::move(hostControls))) {}
  const std::string& idText() const { return id_; }
  Ptr<SimToolbarControls> simControls() const { return controls_; }

 private:
  char* id_raw() const override { return textOut(id_); }
  ToolbarControls* controls_raw() const override { return handOut(controls_); }
  std::string id_;
  Ptr<SimToolbarControls> controls_;
};
using SimToolbar = SimControlOwner<Toolbar>;
using SimPanel = SimControlOwner<ToolbarPanel>;

// The host's toolbars, or its panels, found by id.
template <typename ListInterface, typename ItemInterface>
class SimOwnerList : public Obj<ListInterface> {
 public:
  // operation and kind are kept as raw pointers, so the strings passed in must outlive the list;
  // string literals do.
  SimOwnerList(const char* operation, const char* kind) : operation_(operation), kind_(kind) {}
  std::vector<Ptr<SimControlOwner<ItemInterface>>> items;
  size_t count_raw() const override { return items.size(); }

 private:
  ItemInterface* itemById_raw(const char* id) const override {
    // A null id is looked up as empty, which matches no owner unless one has an empty id.
    return lookUp<ItemInterface>(operation_, kind_, items, id ? id : "",
                                 [](const Ptr<SimControlOwner<ItemInterface>>& o) { return o->idText(); });
  }
  ItemInterface* item_raw(size_t index) const override {
    // An out-of-range index gives null without setting the last error, unlike itemById.
    return index < items.size() ? handOut(items[index]) : nullptr;
  }
  const char* operation_;
  const char* kind_;
};
using SimToolbars = SimOwnerList<Toolbars, Toolbar>;
using SimPanels = SimOwnerList<ToolbarPanelList, ToolbarPanel>;

// --- palettes --------------------------------------------------------------

class SimPalette : public Obj<Palette> {
 public:
  SimPalette(std::string id, std::string name, std::string url, int width, int height)
      : id_(std::move(id)),
        name_(std::move(name)),
        url_(std::move(url)),
        width_(width),
        height_(height),
        html_(make<SimHTMLEvent>("the incoming-from-HTML event of " + id_, "HTMLEvent.add", id_)) {}
  bool isVisible_raw() const override { return visible_; }
  bool isVisible_raw(bool value) override;
  PaletteDockingStates dockingState_raw() const override { return docking_; }
  bool dockingState_raw(PaletteDockingStates value) override;
  bool deleteMe_raw() override;
  const std::string& idText() const { return id_; }
  const std::string& url() const { return url_; }
  Ptr<SimHTMLEvent> htmlEvent() const { return html_; }
  std::string describe() const;

 private:
  char* id_raw() const override { return textOut(id_); }
  char* name_raw() const override { return textOut(name_); }
  char* htmlFileURL_raw() const override { return textOut(url_); }
  HTMLEvent* incomingFromHTML_raw() const override;
  std::string id_, name_, url_;
  int width_, height_;
  bool visible_ = false;
  // A palette floats until an add-in sets another docking state.
  PaletteDockingStates docking_ = PaletteDockStateFloating;
  Ptr<SimHTMLEvent> html_;
};

class SimPalettes : public Obj<Palettes> {
 public:
  std::vector<Ptr<SimPalette>> items;
  size_t count_raw() const override { return items.size(); }
  Ptr<SimPalette> find(const std::string& id) const;

 private:
  Palette* itemById_raw(const char* id) const override;
  // An out-of-range index gives null without setting the last error.
  Palette* item_raw(size_t index) const override { return index < items.size() ? handOut(items[index]) : nullptr; }
  Palette* add_raw(const char* id, const char* name, const char* htmlFileURL, bool isVisible, bool showCloseButton,
                   bool isResizable, int width, int height, bool useNewWebBrowser) override;
};

// --- application -----------------------------------------------------------

class SimGeneralPreferences : public Obj<GeneralPreferences> {
 public:
  UserLanguages language = EnglishLanguage;
  UserLanguages userLanguage_raw() const override { return language; }
  bool userLanguage_raw(UserLanguages value) override;
};

class SimPreferences : public Obj<Preferences> {
 public:
  // The one general-preferences object of this Preferences, created together with it.
  Ptr<SimGeneralPreferences> general = make<SimGeneralPreferences>();

 private:
  GeneralPreferences* generalPreferences_raw() const override;
};

class SimUserInterface : public Obj<UserInterface> {
 private:
  CommandDefinitions* commandDefinitions_raw() const override;
  ToolbarPanelList* allToolbarPanels_raw() const override;
  Toolbars* toolbars_raw() const override;
  Palettes* palettes_raw() const override;
  DialogResults messageBox_raw(const char* text, const char* title, MessageBoxButtonTypes buttons,
                               MessageBoxIconTypes icon) const override;
};

class SimApplication : public Obj<Application> {
 private:
  bool isOffLine_raw() const override;
  bool isOffLine_raw(bool value) override;
  UserInterface* userInterface_raw() const override;
  Preferences* preferences_raw() const override;
  ApplicationEvent* onlineStatusChanged_raw() const override;
  int getLastError_raw(char** description) const override;
  char* executeTextCommand_raw(const char* command) const override;
};

}  // namespace fusionsim
