#include "addin_loader.h"

#include <exception>

#include "fusionsim/Simulator.h"

namespace fusionsim {
namespace {

std::string lastPart(std::string path) {
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string addinContext(bool startup) {
  return std::string("{\"startup\":") + (startup ? "true" : "false") + ",\"debugging\":false}";
}

std::unique_ptr<LoadedAddin> LoadedAddin::load(const std::string& folder, std::string* error) {
  const std::string suffix = platform::moduleSuffix();
  std::string modulePath, dir;
  if (endsWith(folder, suffix)) {
    modulePath = folder;
    size_t cut = folder.find_last_of("/\\");
    dir = cut == std::string::npos ? "." : folder.substr(0, cut);
  } else {
    dir = folder;
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    modulePath = dir + "/" + lastPart(dir) + suffix;
  }
  auto addin = std::make_unique<LoadedAddin>();
  std::string reason;
  addin->module_ = platform::Module::load(modulePath, &reason);
  if (!addin->module_) {
    if (error) *error = "cannot load " + modulePath + ": " + reason;
    return nullptr;
  }
  addin->run_ = reinterpret_cast<Entry>(addin->module_.symbol("run"));
  addin->stop_ = reinterpret_cast<Entry>(addin->module_.symbol("stop"));
  if (!addin->run_ || !addin->stop_) {
    if (error) *error = modulePath + " does not export run and stop";
    return nullptr;
  }
  // Links and folders the add-in opens are shown, not opened.
  platform::interceptShellOpen(addin->module_, &fusionsim_shell_open);
  std::string file = lastPart(modulePath);
  addin->name_ = file.substr(0, file.size() - suffix.size());
  addin->folder_ = dir;
  return addin;
}

bool LoadedAddin::call(Entry entry, const char* what) {
  const std::string context = addinContext(entry == run_);
  try {
    return entry(context.c_str());
  } catch (const std::exception& e) {
    reportEscapedException(name_ + "." + what, e.what());
  } catch (...) {
    reportEscapedException(name_ + "." + what, "unknown exception");
  }
  return false;
}

bool LoadedAddin::run() { return call(run_, "run"); }
bool LoadedAddin::stop() { return call(stop_, "stop"); }

}  // namespace fusionsim
