// fusion-sim: a stand-in for the host application. Loads add-ins from their
// folders, plays a scenario of user and host actions, prints what the host shows.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <Core/CoreAll.h>
#include "../../platform/fs.h"
#include "../../platform/platform.h"
#include "../../platform/window.h"
#include "addin_loader.h"
#include "fusionsim/Simulator.h"

namespace {

using fusionsim::LoadedAddin;

// Where the host looks for add-ins at its start, below the user's profile.
const char* const kProfileAddins = "AppData/Roaming/Autodesk/Autodesk Fusion 360/API/AddIns";

// --timed: host lines carry the time since the last press, and the add-ins'
// window texts are printed as they change. Off, every line is as without it.
struct Timing {
  // Set by --timed; while off, stamp gives an empty string and every line prints unchanged.
  bool on = false;
  // Starts at program start and is moved at each press, so stamps count from the last press or,
  // before any, from the start.
  std::chrono::steady_clock::time_point from = std::chrono::steady_clock::now();

  std::string stamp() const {
    if (!on) return std::string();
    char text[32];
    // E.g. two and a half seconds after a press gives "+2.500 s: ".
    std::snprintf(text, sizeof text,
                  "+%.3f s: ", std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count());
    return text;
  }
};
Timing timing;

// A window text drawn where another was drawn before, or a first one that is not empty.
void printChangedText(const std::string& text, int left, int top) {
  // Keyed by drawing position, so each place keeps its own last text; a position seen for the
  // first time compares against an empty string, which is why an empty first text prints nothing.
  static std::map<std::pair<int, int>, std::string> shown;
  std::string& before = shown[{left, top}];
  if (text == before) return;
  before = text;
  std::cout << "  host: " << timing.stamp() << "window text at " << left << "," << top << ": " << text << std::endl;
}

const char* const kUsage =
    "usage: fusion-sim [--cwd DIR] [--profile DIR] [--capture-window CLASS=FILE] [--timed] [-f FILE] [STEP...]\n"
    "\n"
    "--capture-window saves what the screen shows of a visible window of CLASS to\n"
    "FILE (a BMP) about every 50 ms, so FILE keeps its last look (Windows only).\n"
    "--timed puts the seconds since the last button press (before any, since the\n"
    "start) before each host line, and prints each change of a text the add-ins\n"
    "draw in their windows (Windows only).\n"
    "\n"
    "Plays the steps in order; without steps it reads them from FILE or standard\n"
    "input, one per line (a prompt is shown on a terminal). Steps:\n"
    "  start FOLDER          load the add-in in FOLDER and call its run\n"
    "  startup               the host's start: load every add-in folder of the\n"
    "                        profile (--profile) in name order, and run those\n"
    "                        whose manifest says \"runOnStartup\": true\n"
    "  load FOLDER           load the add-in only\n"
    "  run NAME              call run of a loaded add-in\n"
    "  stop NAME             call stop\n"
    "  unload NAME           unload the add-in's module\n"
    "  online | offline      the host reports its connection state\n"
    "  press COMMAND         the user presses the button of COMMAND\n"
    "  html PALETTE ACTION DATA   the page in PALETTE sends a message\n"
    "  answer ok|cancel|yes|no    the answer to the next message box\n"
    "  fail OPERATION[:ID]   the host refuses OPERATION (see 'faults')\n"
    "  text-command COMMAND RESULT  the host's answer to a text command\n"
    "  cwd DIR               change the working directory (the running build)\n"
    "  show                  the toolbars, panels, palettes and preferences\n"
    "  faults                the operations 'fail' knows\n"
    "  help                  this text\n"
    "Exit status: 0, or 1 when an exception escaped an add-in or a step failed.\n";

struct Step {
  const char* name;
  // The number of words after the step's name; "quit" is accepted as well and ends the steps.
  int arity;
};
const Step kSteps[] = {{"start", 1},        {"startup", 0}, {"load", 1},  {"run", 1},    {"stop", 1},   {"unload", 1},
                       {"online", 0},       {"offline", 0}, {"press", 1}, {"html", 3},   {"answer", 1}, {"fail", 1},
                       {"text-command", 2}, {"cwd", 1},     {"show", 0},  {"faults", 0}, {"help", 0},   {"quit", 0}};

int arityOf(const std::string& name) {
  for (const Step& s : kSteps)
    if (name == s.name) return s.arity;
  // -1 marks an unknown name: play reports it, and main takes such a name as a step of one word.
  return -1;
}

// Splits a line into words; double quotes group, \" and \\ escape inside them.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  // E.g. html guide open "a \"b\"" gives the words html, guide, open and a "b"; a quote inside a
  // word continues that word, and "" alone yields an empty word because the quote sets inWord.
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
        word += line[++i];
      else if (c == '"')
        quoted = false;
      else
        word += c;
    } else if (c == '"') {
      quoted = inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '#' && !inWord) {
      break;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

bool isAbsolute(const std::string& path) {
  // A leading slash or backslash, or a drive letter such as "C:", counts as absolute; every other
  // path is joined to startDirectory by the callers.
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
}

// Saves the screen's pixels of a visible window of a class again and again
// from a thread of its own, so the file keeps the window's last look before
// it closed. The simulator's own tool: the add-ins start no threads.
class WindowWatcher {
 public:
  // thread_ is declared after className_, file_ and done_, so the thread starts only once the
  // members its loop reads are initialized.
  WindowWatcher(std::string className, std::string file)
      : className_(std::move(className)), file_(std::move(file)), thread_([this] { watch(); }) {}
  // Setting done_ lets the loop end within about one 50 ms sleep; join waits for it, so the thread
  // never outlives the object it reads.
  ~WindowWatcher() {
    done_ = true;
    thread_.join();
  }
  // Not copyable: the running thread holds this object's address.
  WindowWatcher(const WindowWatcher&) = delete;
  WindowWatcher& operator=(const WindowWatcher&) = delete;

 private:
  void watch() {
    while (!done_) {
      if (void* window = platform::findVisibleWindow(className_)) {
        platform::Capture shot = platform::captureWindow(window);
        // A capture taken as the window closed may show what lay behind it:
        // keep it only if the window was still there afterwards.
        if (shot && platform::findVisibleWindow(className_) == window) platform::saveBmp(shot, file_);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  const std::string className_, file_;
  // Atomic because the destructor writes it on one thread while watch reads it on another.
  std::atomic<bool> done_{false};
  std::thread thread_;
};

class Session {
 public:
  bool failed = false;
  bool quit = false;
  bool echo = true;            // off at a prompt, where the user just typed the step
  bool countErrors = true;     // a typo at a prompt is no failure of the run
  std::string startDirectory;  // add-in folders are relative to where fusion-sim started
  std::string profile;         // the simulated user profile, absolute; empty without --profile

  void play(const std::vector<std::string>& step) {
    std::string echo;
    for (const auto& w : step)
      echo += (echo.empty() ? "" : " ") + (w.find(' ') != std::string::npos ? "\"" + w + "\"" : w);
    if (this->echo) std::cout << "> " << echo << std::endl;
    const std::string& s = step[0];
    const int arity = arityOf(s);
    if (arity < 0) return error("unknown step '" + s + "' (try 'help')");
    // E.g. "press" with no command gives size 1, so 0 differs from arity 1 and an error is printed
    // instead of a call.
    if (static_cast<int>(step.size()) - 1 != arity)
      return error("'" + s + "' takes " + std::to_string(arity) + " argument(s)");
    if (s == "start" || s == "load") {
      LoadedAddin* a = load(step[1]);
      // "start" calls run only when the load succeeded; "load" stops after loading.
      if (a && s == "start") result(a->name() + ".run", a->run());
    } else if (s == "startup") {
      startup();
    } else if (s == "run" || s == "stop") {
      if (auto* a = find(step[1])) result(a->name() + "." + s, s == "run" ? a->run() : a->stop());
    } else if (s == "unload") {
      if (find(step[1])) {
        // Erasing destroys the LoadedAddin; order_ keeps the name, and unloadAll's later erase of
        // a missing key does nothing.
        addins_.erase(step[1]);
        say("unloaded " + step[1]);
      }
    } else if (s == "online" || s == "offline") {
      fusionsim::reportOnline(s == "online");
    } else if (s == "press") {
      // Moved before the press, so lines the press causes are stamped from it.
      timing.from = std::chrono::steady_clock::now();
      if (!fusionsim::press(step[1])) error("there is no button of the command " + step[1]);
    } else if (s == "html") {
      if (!fusionsim::sendHtml(step[1], step[2], step[3])) error("there is no palette " + step[1]);
    } else if (s == "answer") {
      answer(step[1]);
    } else if (s == "fail") {
      // "fail OP:ID" splits at the first colon; without one the id passed is empty.
      size_t colon = step[1].find(':');
      std::string op = step[1].substr(0, colon);
      bool known = false;
      // Only names from knownFaults are accepted, checked before anything reaches fail.
      for (const auto& f : fusionsim::knownFaults()) known = known || f == op;
      if (!known) return error("unknown operation '" + op + "' (try 'faults')");
      fusionsim::fail(op, colon == std::string::npos ? std::string() : step[1].substr(colon + 1));
    } else if (s == "text-command") {
      fusionsim::setTextCommandResult(step[1], step[2]);
    } else if (s == "cwd") {
      if (!platform::setCurrentDirectory(step[1]))
        error("cannot change the working directory to " + step[1]);
      else
        say("working directory: " + platform::currentDirectory());
    } else if (s == "show") {
      for (const auto& line : fusionsim::describe()) say(line);
    } else if (s == "faults") {
      for (const auto& f : fusionsim::knownFaults()) say(f);
    } else if (s == "help") {
      std::cout << kUsage;
    } else if (s == "quit") {
      quit = true;
    }
  }

  void unloadAll() {
    // Reverse load order, so the add-in loaded last goes first; a name loaded twice or already
    // unloaded only erases a missing key.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) addins_.erase(*it);
  }

 private:
  static void say(const std::string& line) { std::cout << "  " << line << std::endl; }
  static void host(const std::string& line) { std::cout << "  host: " << timing.stamp() << line << std::endl; }
  void error(const std::string& what) {
    // At a prompt countErrors is false: the message still prints but failed keeps its value.
    failed = failed || countErrors;
    std::cout << "  error: " << what << std::endl;
  }
  static void result(const std::string& call, bool value) { say(call + " returned " + (value ? "true" : "false")); }

  LoadedAddin* load(const std::string& folder) {
    // Relative folders are joined to the directory fusion-sim started in, not to the one the cwd
    // step changes.
    const std::string path = isAbsolute(folder) ? folder : startDirectory + "/" + folder;
    std::string why;
    // The host reads the manifest before the module; a refusal is its own line.
    if (!fusionsim::readManifest(path, nullptr, &why)) {
      // A refusal prints as a host line rather than an error, yet still fails the run when errors
      // count.
      failed = failed || countErrors;
      host(why);
      return nullptr;
    }
    auto addin = LoadedAddin::load(path, &why);
    if (!addin) {
      error(why);
      return nullptr;
    }
    const std::string name = addin->name();
    // The name is known only after loading, so a second copy under a loaded name is loaded and
    // then destroyed on return.
    if (addins_.count(name)) {
      error(name + " is already loaded");
      return nullptr;
    }
    say("loaded " + name + " from " + addin->folder());
    // Only drawing through the module's own imports is seen; without any, no lines.
    if (timing.on) platform::watchDrawnTexts(addin->moduleHandle(), printChangedText);
    order_.push_back(name);
    // order_ records the load order for unloadAll; the map owns the add-in, and the returned
    // pointer stays valid until it is erased.
    return (addins_[name] = std::move(addin)).get();
  }

  // As the host starts: a folder it refuses, or does not run at its start,
  // gets its line and the others still load.
  void startup() {
    if (profile.empty()) return error("'startup' needs the user profile: fusion-sim --profile DIR ... startup");
    const std::string dir = profile + "/" + kProfileAddins;
    const auto entries = platform::listDirectory(dir);
    if (!entries) return error("there is no add-in folder " + dir);
    std::vector<std::string> names;
    for (const auto& e : *entries)
      if (e.isDirectory || (e.isLink && platform::isDirectory(dir + "/" + e.name))) names.push_back(e.name);
    // Sorted so add-ins load in name order whatever order the directory listing gives.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
      const std::string folder = dir + "/" + name;
      fusionsim::AddinManifest manifest;
      std::string why;
      // Each folder is handled on its own: a refusal or a manifest without runOnStartup prints a
      // host line and the loop goes on to the next name.
      if (!fusionsim::readManifest(folder, &manifest, &why))
        host(why);
      else if (!manifest.runOnStartup)
        host("add-in " + folder + " left unloaded: its manifest does not say \"runOnStartup\": true");
      else if (LoadedAddin* a = load(folder))
        result(a->name() + ".run", a->run());
    }
  }

  LoadedAddin* find(const std::string& name) {
    auto it = addins_.find(name);
    if (it == addins_.end()) {
      error("no add-in " + name + " is loaded");
      return nullptr;
    }
    return it->second.get();
  }

  void answer(const std::string& word) {
    static const std::map<std::string, int> names = {{"ok", adsk::core::DialogOK},
                                                     {"cancel", adsk::core::DialogCancel},
                                                     {"yes", adsk::core::DialogYes},
                                                     {"no", adsk::core::DialogNo}};
    auto it = names.find(word);
    // Named answers become the dialog result constants; anything else must be a whole decimal
    // number.
    if (it != names.end()) return fusionsim::queueAnswer(it->second);
    char* end = nullptr;
    long n = std::strtol(word.c_str(), &end, 10);
    // *end is non-zero when characters follow the number, so "3x" and "" are refused while "-1"
    // passes.
    if (word.empty() || *end) return error("an answer is ok, cancel, yes, no or a number");
    fusionsim::queueAnswer(static_cast<int>(n));
  }

  std::map<std::string, std::unique_ptr<LoadedAddin>> addins_;
  std::vector<std::string> order_;
};

}  // namespace

int main(int argc, char** argv) {
  platform::useUtf8Console();
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string startDirectory = platform::currentDirectory();
  std::string script, profile;
  std::vector<std::pair<std::string, std::string>> captures;  // window class, file
  size_t i = 0;
  // Options end at the first argument not beginning with "-"; everything after it is steps.
  for (; i < args.size() && args[i].rfind("-", 0) == 0; ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    // Checked before args[++i] is read, so a value option at the end of the line exits with 2
    // instead of reading past the arguments.
    if ((a == "--cwd" || a == "--profile" || a == "--capture-window" || a == "-f") && !hasValue) {
      std::cerr << "fusion-sim: " << a << " needs a value\n" << kUsage;
      return 2;
    }
    if (a == "--cwd") {
      if (!platform::setCurrentDirectory(args[++i])) {
        std::cerr << "fusion-sim: cannot change the working directory to " << args[i] << "\n";
        return 2;
      }
    } else if (a == "--profile") {
      // Taken from where fusion-sim started, as add-in folders are, whatever --cwd says.
      profile = isAbsolute(args[++i]) ? args[i] : startDirectory + "/" + args[i];
      fusionsim::setProfile(profile);
      // The host and its add-ins run as the user whose profile this is.
      platform::setEnvironment("USERPROFILE", profile);
    } else if (a == "--capture-window") {
      const std::string& capture = args[++i];
      const size_t eq = capture.find('=');
      // eq == 0 leaves no class, npos no separator, eq + 1 == size no file; each exits with 2.
      if (eq == 0 || eq == std::string::npos || eq + 1 == capture.size()) {
        std::cerr << "fusion-sim: --capture-window takes CLASS=FILE\n";
        return 2;
      }
      const std::string file = capture.substr(eq + 1);
      captures.emplace_back(capture.substr(0, eq), isAbsolute(file) ? file : startDirectory + "/" + file);
    } else if (a == "--timed") {
      timing.on = true;
    } else if (a == "-f") {
      script = args[++i];
    } else if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      return 0;
    } else {
      std::cerr << "fusion-sim: unknown option " << a << "\n" << kUsage;
      return 2;
    }
  }

  fusionsim::reset();
  // Effects the host reports print as host lines with the same stamp as Session's own.
  fusionsim::setEffectSink(
      [](const std::string& line) { std::cout << "  host: " << timing.stamp() << line << std::endl; });
  Session session;
  session.startDirectory = startDirectory;
  session.profile = profile;

  // The host's main window (Windows): active while the add-ins work, so their
  // windows open over it as they would over the host's.
  platform::HostWindow hostWindow("fusion-sim — simulated host", 1100, 700);
  // Run after every step, so the window shows the simulated state as each step leaves it.
  auto refreshHostWindow = [&hostWindow] {
    hostWindow.setLines(fusionsim::describe());
    hostWindow.pumpMessages();
  };
  refreshHostWindow();
  std::vector<std::unique_ptr<WindowWatcher>> watchers;
  // Each watcher starts its thread at once; the vector destroys them when main returns, which
  // joins their threads.
  for (const auto& c : captures) watchers.push_back(std::make_unique<WindowWatcher>(c.first, c.second));

  if (i < args.size()) {
    while (i < args.size() && !session.quit) {
      int arity = arityOf(args[i]);
      // An unknown name takes one word so play can report it; e.g. "start A run A" plays "start
      // A", then "run A". A step cut short at the end gets the words left, and play reports its
      // arity.
      size_t take = arity < 0 ? 1 : static_cast<size_t>(arity) + 1;
      if (i + take > args.size()) take = args.size() - i;
      session.play(std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(i),
                                            args.begin() + static_cast<std::ptrdiff_t>(i + take)));
      refreshHostWindow();
      i += take;
    }
  } else {
    std::ifstream file;
    if (!script.empty()) {
      file.open(script);
      if (!file) {
        std::cerr << "fusion-sim: cannot read " << script << "\n";
        return 2;
      }
    }
    std::istream& in = script.empty() ? std::cin : file;
    // A prompt appears only when steps come from a terminal; then echo and error counting are off,
    // since the user just typed the step and a typo is no failure of the run.
    const bool prompt = script.empty() && platform::stdinIsTerminal();
    session.echo = session.countErrors = !prompt;
    if (prompt) std::cout << "fusion-sim: the host is up. Type 'help' for the steps, 'quit' to end.\n";
    std::string line;
    while (!session.quit) {
      if (prompt) std::cout << "fusion-sim> " << std::flush;
      // The loop ends at the end of input as well as on quit.
      if (!std::getline(in, line)) break;
      auto words = splitWords(line);
      if (!words.empty()) session.play(words);
      refreshHostWindow();
    }
  }

  // Add-ins are unloaded in reverse load order before the exit status is decided.
  session.unloadAll();
  const int escaped = fusionsim::escapedExceptionCount();
  if (escaped > 0) std::cout << "fusion-sim: " << escaped << " exception(s) escaped from add-ins\n";
  if (session.failed) std::cout << "fusion-sim: a step failed\n";
  // 1 for an escaped exception or a failed step; 2 is used only for errors in the command line.
  return escaped > 0 || session.failed ? 1 : 0;
}
