// The simulated host's state and the controls the driver and tests use on it.
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "fusionsim/Simulator.h"
#include "objects.h"

namespace fusionsim {
namespace {

// Holds the single simulated host: its object tree, the error last reported, and the controls the
// driver uses (queued answers, faults, text commands, effects, escaped-exception count, profile
// folder).
struct HostState {
  Ptr<SimApplication> app;
  Ptr<SimUserInterface> ui;
  Ptr<SimCommandDefinitions> definitions;
  Ptr<SimToolbars> toolbars;
  Ptr<SimPanels> panels;
  Ptr<SimPalettes> palettes;
  Ptr<SimApplicationEvent> onlineStatusChanged;
  Ptr<SimPreferences> preferences;
  // The host starts offline. reset restores this, and only reportOnline changes it.
  bool offline = true;
  int lastErrorNumber = 0;
  std::string lastError;
  // Dialog answers queued by the driver, taken first-in first-out by nextAnswer.
  std::deque<int> answers;
  // Keys are (operation, id). An empty id makes the fault apply to every id of that operation.
  std::set<std::pair<std::string, std::string>> faults;
  // An optional callback that receives each effect line at the moment it is recorded.
  std::function<void(const std::string&)> sink;
  std::vector<std::string> effects;
  std::map<std::string, std::string> textCommands;
  int escaped = 0;
  // The profile folder. While it is empty, preferences are neither read nor written.
  std::string profile;
};

HostState& state() {
  // A function-local static, created on first use and shared by every function below.
  static HostState s;
  return s;
}

// Operations that can be made to fail; the key names the interface and operation.
const char* const kFaults[] = {
    "Application.get",
    "Application.userInterface",
    "Application.preferences",
    "Application.onlineStatusChanged",
    "UserInterface.commandDefinitions",
    "UserInterface.allToolbarPanels",
    "UserInterface.toolbars",
    "UserInterface.palettes",
    "Preferences.generalPreferences",
    "GeneralPreferences.userLanguage",
    "CommandDefinitions.addButtonDefinition",
    "CommandDefinitions.itemById",
    "CommandDefinition.commandCreated",
    "CommandCreatedEvent.add",
    "Command.parentCommandDefinition",
    "Command.execute",
    "CommandEvent.add",
    "ApplicationEvent.add",
    "Toolbars.itemById",
    "ToolbarPanelList.itemById",
    "ToolbarControls.addCommand",
    "ToolbarControls.itemById",
    "Palettes.add",
    "Palettes.itemById",
    "Palette.incomingFromHTML",
    "HTMLEvent.add",
};

std::string preferencesFile() {
  const std::string& p = state().profile;
  if (p.empty()) return std::string();
  // For profile "/p" the path is "/p/AppData/Roaming/FusionSim/preferences.txt".
  return p + "/AppData/Roaming/FusionSim/preferences.txt";
}

void loadPreferences() {
  // Needs state().preferences to exist. The language starts as EnglishLanguage, so a missing file
  // or line leaves that value.
  auto& general = state().preferences->general;
  general->language = EnglishLanguage;
  if (preferencesFile().empty()) return;
  // A missing file leaves the stream failed, so the loop reads nothing.
  std::ifstream in(std::filesystem::u8path(preferencesFile()));
  std::string line;
  while (std::getline(in, line)) {
    // Strips a trailing carriage return so files with CRLF line ends still match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // rfind at position 0 is a prefix test, and 13 skips the prefix's length. atoi gives 0 for
    // text that is not a number, and the last matching line wins.
    if (line.rfind("userLanguage=", 0) == 0)
      general->language = static_cast<UserLanguages>(std::atoi(line.c_str() + 13));
  }
}

const char* answerName(int a) {
  switch (a) {
    case DialogOK:
      return "OK";
    case DialogCancel:
      return "Cancel";
    case DialogYes:
      return "Yes";
    case DialogNo:
      return "No";
    default:
      return "Error";
  }
}

}  // namespace

// --- shared with the objects -----------------------------------------------

void effect(const std::string& line) {
  // The line is stored before the sink sees it, so a sink that reads effects() already finds it.
  state().effects.push_back(line);
  if (state().sink) state().sink(line);
}

void setLastError(int number, const std::string& description) {
  // Written as the host writes its error texts: a sentence.
  std::string text = description;
  // For example, "the palette \"P\" could not be created" becomes "The palette \"P\" could not be
  // created." Only an ASCII lowercase first letter is raised. Empty text stays empty, with no
  // period added.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  if (!text.empty() && text.back() != '.') text += '.';
  state().lastErrorNumber = number;
  state().lastError = text;
}

bool failing(const char* operation, const std::string& id) {
  const auto& f = state().faults;
  // fail("Palettes.add", "") fails every add, while fail("Palettes.add", "P1") fails only P1. An
  // empty id never matches a fault registered for one id.
  return f.count({operation, std::string()}) || (!id.empty() && f.count({operation, id}));
}

// Escapes quotes, backslashes and CR, LF and tab, so each effect stays on one line. For example,
// a"b plus a newline becomes "a\"b\n".
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

int nextAnswer(int buttons) {
  auto& q = state().answers;
  // Queued answers win in order, whatever buttons are shown, so a queued answer may not fit the
  // dialog.
  if (!q.empty()) {
    int a = q.front();
    q.pop_front();
    return a;
  }
  // Without a queued answer: No for yes/no types, Cancel for OK/Cancel and Retry/Cancel, OK
  // otherwise.
  switch (buttons) {
    case YesNoButtonType:
    case YesNoCancelButtonType:
      return DialogNo;
    case OKCancelButtonType:
    case RetryCancelButtonType:
      return DialogCancel;
    default:
      return DialogOK;
  }
}

void persistPreferences() {
  std::string file = preferencesFile();
  if (file.empty()) return;
  std::error_code ignored;
  // Errors from creating the folders are ignored. If the folder is missing, the stream fails to
  // open and nothing is written, without any error.
  std::filesystem::create_directories(std::filesystem::u8path(file).parent_path(), ignored);
  // The file is truncated and rewritten holding only the language line.
  std::ofstream out(std::filesystem::u8path(file), std::ios::trunc);
  out << "userLanguage=" << state().preferences->general->language << "\n";
}

Ptr<SimCommandDefinitions> definitionsOfHost() { return state().definitions; }
Ptr<SimPalettes> palettesOfHost() { return state().palettes; }

void reportEscaped(const std::string& where, const std::string& what) {
  ++state().escaped;
  effect("exception escaped from " + where + ": " + what);
}

// Asks each of the four event kinds to drop this handler, so no event keeps a handler that is
// being destroyed.
void EventRegistry::forget(EventHandler* handler) {
  SimApplicationEvent::forgetEverywhere(handler);
  SimCommandCreatedEvent::forgetEverywhere(handler);
  SimCommandEvent::forgetEverywhere(handler);
  SimHTMLEvent::forgetEverywhere(handler);
}

// --- the objects' access to the host ---------------------------------------

UserInterface* SimApplication::userInterface_raw() const {
  // These getters return nullptr on a fault without setting any last error.
  if (failing("Application.userInterface")) return nullptr;
  return handOut(state().ui);
}
Preferences* SimApplication::preferences_raw() const {
  if (failing("Application.preferences")) return nullptr;
  return handOut(state().preferences);
}
ApplicationEvent* SimApplication::onlineStatusChanged_raw() const {
  if (failing("Application.onlineStatusChanged")) return nullptr;
  return handOut(state().onlineStatusChanged);
}
bool SimApplication::isOffLine_raw() const { return state().offline; }
// Only the user's own switch takes the host offline; an add-in cannot.
bool SimApplication::isOffLine_raw(bool) { return false; }
int SimApplication::getLastError_raw(char** description) const {
  // A null description pointer is allowed and fetches only the number.
  if (description) *description = textOut(state().lastError);
  return state().lastErrorNumber;
}
char* SimApplication::executeTextCommand_raw(const char* command) const {
  // A null command is looked up as the empty string. A command never set gives error 2, for
  // example "Unknown text command foo."
  auto it = state().textCommands.find(command ? command : "");
  if (it == state().textCommands.end()) {
    setLastError(2, std::string("unknown text command ") + (command ? command : ""));
    return nullptr;
  }
  return textOut(it->second);
}

CommandDefinitions* SimUserInterface::commandDefinitions_raw() const {
  if (failing("UserInterface.commandDefinitions")) return nullptr;
  return handOut(state().definitions);
}
ToolbarPanelList* SimUserInterface::allToolbarPanels_raw() const {
  if (failing("UserInterface.allToolbarPanels")) return nullptr;
  return handOut(state().panels);
}
Toolbars* SimUserInterface::toolbars_raw() const {
  if (failing("UserInterface.toolbars")) return nullptr;
  return handOut(state().toolbars);
}
Palettes* SimUserInterface::palettes_raw() const {
  if (failing("UserInterface.palettes")) return nullptr;
  return handOut(state().palettes);
}
DialogResults SimUserInterface::messageBox_raw(const char* text, const char* title, MessageBoxButtonTypes buttons,
                                               MessageBoxIconTypes icon) const {
  // The answer comes from the queue or the button-type default. The effect records buttons and
  // icon as numbers and the answer by name.
  DialogResults answer = static_cast<DialogResults>(nextAnswer(buttons));
  effect("message box: title " + quoted(title ? title : "") + " text " + quoted(text ? text : "") + " buttons " +
         std::to_string(buttons) + " icon " + std::to_string(icon) + " -> " + answerName(answer));
  return answer;
}

// --- controls --------------------------------------------------------------

void reset() {
  HostState& s = state();
  // Objects the add-ins still hold stay alive but belong to no host any more.
  if (s.definitions)
    for (size_t i = s.definitions->count(); i > 0; --i) s.definitions->item(i - 1)->deleteMe();
  // Old palettes are only invalidated. Their list goes away with the collection replaced below, so
  // a later deleteMe on one of them returns false.
  if (s.palettes)
    for (auto& p : std::vector<Ptr<SimPalette>>(s.palettes->items)) p->invalidate();
  s.app = make<SimApplication>();
  s.ui = make<SimUserInterface>();
  s.definitions = make<SimCommandDefinitions>();
  // The first argument is the fault key and the second the kind text that lookUp uses.
  s.toolbars = make<SimToolbars>("Toolbars.itemById", "toolbar");
  s.toolbars->items = {make<SimToolbar>("toolbar", "QAT",
                                        std::vector<std::string>{"NewDocumentCommand", "SaveDocumentCommand",
                                                                 "UndoCommand", "RedoCommand"}),
                       make<SimToolbar>("toolbar", "QATRight",
                                        std::vector<std::string>{"NotificationCenterCommand", "HelpGroupCommand",
                                                                 "UserDisplayNameCommand"})};
  s.panels = make<SimPanels>("ToolbarPanelList.itemById", "toolbar panel");
  s.panels->items = {
      make<SimPanel>("panel", "ModelCreatePanel", std::vector<std::string>{"BoxCommand", "CylinderCommand"}),
      make<SimPanel>("panel", "SolidScriptsAddinsPanel", std::vector<std::string>{"AddinManagerCommand"})};
  s.palettes = make<SimPalettes>();
  s.onlineStatusChanged = make<SimApplicationEvent>("the online-status event", "ApplicationEvent.add", "");
  s.preferences = make<SimPreferences>();
  // Must follow the creation of preferences, since loading writes into it. The profile is not
  // cleared, so the same file is read again.
  loadPreferences();
  s.offline = true;
  s.lastErrorNumber = 0;
  s.lastError.clear();
  s.answers.clear();
  s.faults.clear();
  s.effects.clear();
  s.textCommands.clear();
  s.escaped = 0;
}

void setProfile(const std::string& folder) {
  state().profile = folder;
  // Before the first reset there are no preferences to load into. reset will load them later.
  if (state().preferences) loadPreferences();
}

void setEffectSink(std::function<void(const std::string&)> sink) { state().sink = std::move(sink); }
std::vector<std::string> effects() { return state().effects; }
void clearEffects() { state().effects.clear(); }

void reportOnline(bool online) {
  // The flag changes before the event fires, so handlers that read isOffLine see the new value.
  // The event args carry the offline flag, which is !online.
  state().offline = !online;
  effect(std::string("host is ") + (online ? "online" : "offline"));
  state().onlineStatusChanged->fire(make<SimApplicationEventArgs>(!online));
}

bool press(const std::string& commandId) {
  HostState& s = state();
  Ptr<SimControl> control;
  // Toolbars are searched before panels, and the first match wins.
  for (auto& t : s.toolbars->items)
    if (!control) control = t->simControls()->findCommandControl(commandId);
  for (auto& p : s.panels->items)
    if (!control) control = p->simControls()->findCommandControl(commandId);
  // A control whose definition was deleted does nothing and returns false, with no effect
  // recorded.
  if (!control || !control->definition() || !control->definition()->isValid()) return false;
  Ptr<SimCommandDefinition> definition = control->definition();
  effect("button pressed: " + commandId);
  Ptr<SimCommand> command = make<SimCommand>(definition);
  // A fresh command goes through the created event first and then the execute event. Execute
  // handlers added while handling the created event therefore receive this execute.
  definition->createdEvent()->fire(make<SimCommandCreatedEventArgs>(command));
  command->executeEvent()->fire(make<SimCommandEventArgs>(command));
  return true;
}

bool sendHtml(const std::string& paletteId, const std::string& action, const std::string& data) {
  Ptr<SimPalette> palette = state().palettes->find(paletteId);
  // An unknown palette returns false with no effect. A hidden palette still receives the message.
  if (!palette) return false;
  effect("palette " + paletteId + " sends: action " + quoted(action) + " data " + quoted(data));
  palette->htmlEvent()->fire(make<SimHTMLEventArgs>(action, data));
  return true;
}

void queueAnswer(int answer) { state().answers.push_back(answer); }

// Pass an empty id to fail the operation for every id.
void fail(const std::string& operation, const std::string& id) { state().faults.insert({operation, id}); }

std::vector<std::string> knownFaults() { return std::vector<std::string>(std::begin(kFaults), std::end(kFaults)); }

void setTextCommandResult(const std::string& command, const std::string& result) {
  // A later call for the same command replaces the earlier result.
  state().textCommands[command] = result;
}

void reportEscapedException(const std::string& where, const std::string& what) { reportEscaped(where, what); }
int escapedExceptionCount() { return state().escaped; }

std::vector<std::string> controlIds(const std::string& toolbarOrPanelId) {
  // Toolbars are searched before panels. An unknown id gives an empty list, the same as an empty
  // container.
  for (auto& t : state().toolbars->items)
    if (t->idText() == toolbarOrPanelId) return t->simControls()->ids();
  for (auto& p : state().panels->items)
    if (p->idText() == toolbarOrPanelId) return p->simControls()->ids();
  return {};
}

bool hasCommandDefinition(const std::string& id) { return static_cast<bool>(state().definitions->find(id)); }

int handlerCount(const std::string& eventName) {
  // Accepts "onlineStatusChanged" or "commandCreated:<id>", for example "commandCreated:MyCmd". An
  // unknown name or id gives 0.
  if (eventName == "onlineStatusChanged") return static_cast<int>(state().onlineStatusChanged->handlerCount());
  const std::string prefix = "commandCreated:";
  if (eventName.rfind(prefix, 0) == 0) {
    auto d = state().definitions->find(eventName.substr(prefix.size()));
    return d ? static_cast<int>(d->createdEvent()->handlerCount()) : 0;
  }
  return 0;
}

int userLanguage() { return state().preferences->general->language; }

std::vector<std::string> describe() {
  HostState& s = state();
  std::vector<std::string> lines;
  auto row = [](const std::vector<std::string>& ids) {
    std::string r;
    for (const auto& id : ids) r += (r.empty() ? "" : ", ") + id;
    return "[" + r + "]";
  };
  // Lines come in this order: toolbars, panels, definitions, palettes, online state, preferences.
  // A typical first line is "toolbar QAT: [NewDocumentCommand, SaveDocumentCommand, UndoCommand,
  // RedoCommand]".
  for (auto& t : s.toolbars->items) lines.push_back("toolbar " + t->idText() + ": " + row(t->simControls()->ids()));
  for (auto& p : s.panels->items) lines.push_back("panel " + p->idText() + ": " + row(p->simControls()->ids()));
  std::vector<std::string> defs;
  for (size_t i = 0; i < s.definitions->count(); ++i) defs.push_back(s.definitions->item(i)->id());
  lines.push_back("command definitions: " + row(defs));
  for (auto& p : s.palettes->items) lines.push_back(p->describe());
  lines.push_back(std::string("host is ") + (s.offline ? "offline" : "online"));
  lines.push_back("general preferences: userLanguage = " + std::to_string(s.preferences->general->language));
  return lines;
}

}  // namespace fusionsim

// --- exported entry points of the interface --------------------------------

adsk::core::Application* adsk::core::Application::get_raw() {
  using namespace fusionsim;
  // The first call builds the host through reset. The fault is checked afterwards, so the host is
  // set up even when get fails.
  if (!state().app) reset();
  if (failing("Application.get")) return nullptr;
  return handOut(state().app);
}

extern "C" FUSIONSIM_API void fusionsim_shell_open(const char* verb, const char* file, int showCommand) {
  using namespace fusionsim;
  // Only records the request as an effect. Nothing is opened.
  effect("shell open: verb " + quoted(verb ? verb : "") + " file " + quoted(file ? file : "") + " show " +
         std::to_string(showCommand));
}

namespace adsk {
namespace core {
EventHandler::EventHandler() : impl_(nullptr) {}
const char* EventHandler::classType() { return "adsk::core::EventHandler"; }
// Unregistering on destruction keeps events from calling a handler that no longer exists.
EventHandler::~EventHandler() { fusionsim::EventRegistry::forget(this); }
void EventHandler::placeholderEventHandler0() {}
void EventHandler::placeholderEventHandler1() {}
void EventHandler::placeholderEventHandler2() {}
void EventHandler::placeholderEventHandler3() {}
void EventHandler::placeholderEventHandler4() {}
void EventHandler::placeholderEventHandler5() {}
void EventHandler::placeholderEventHandler6() {}
void EventHandler::placeholderEventHandler7() {}
void EventHandler::placeholderEventHandler8() {}
void EventHandler::placeholderEventHandler9() {}
void EventHandler::placeholderEventHandler10() {}
void EventHandler::placeholderEventHandler11() {}
void EventHandler::placeholderEventHandler12() {}
void EventHandler::placeholderEventHandler13() {}
void EventHandler::placeholderEventHandler14() {}
void EventHandler::placeholderEventHandler15() {}
}  // namespace core
}  // namespace adsk
