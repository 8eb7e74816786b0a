#pragma once
// The simulated host's own controls: what the driver and the tests do to it from
// outside, as the user and the host's own machinery would. Add-ins never use this.
#include <functional>
#include <string>
#include <vector>

#include <Core/OSMacros.h>

#ifdef XINTERFACE_EXPORTS
#define FUSIONSIM_API XI_EXPORT
#else
#define FUSIONSIM_API XI_IMPORT
#endif

namespace fusionsim {

// Back to a freshly started host: the standard toolbars and panels, no add-in
// items, no palettes, offline, no queued answers, no faults. Keeps the profile.
FUSIONSIM_API void reset();

// Folder of the simulated user profile; the general preferences persist there.
// Empty: preferences live in memory only.
FUSIONSIM_API void setProfile(const std::string& folder);

// Everything the host shows or records, one line each, as it happens.
FUSIONSIM_API void setEffectSink(std::function<void(const std::string&)> sink);
FUSIONSIM_API std::vector<std::string> effects();
FUSIONSIM_API void clearEffects();

// The host reports its connection state (fires the online-status event).
FUSIONSIM_API void reportOnline(bool online);

// The user presses the button of a command: command-created, then execute.
// False when no control of that command is on any toolbar or panel.
FUSIONSIM_API bool press(const std::string& commandId);

// The page in a palette sends a message. False when there is no such palette.
FUSIONSIM_API bool sendHtml(const std::string& paletteId, const std::string& action, const std::string& data);

// Answer for the next message box (a MessageBoxAnswers value). Without one, a
// notice is answered OK and a question No (Cancel where there is no No).
FUSIONSIM_API void queueAnswer(int answer);

// Makes the host refuse one operation, as it does when the object is missing:
// the operation returns empty and sets the last error. With an id, only for the
// item of that id. Operation names are listed in host/README.md.
FUSIONSIM_API void fail(const std::string& operation, const std::string& id = std::string());
FUSIONSIM_API std::vector<std::string> knownFaults();

// The answer of a host text command.
FUSIONSIM_API void setTextCommandResult(const std::string& command, const std::string& result);

// Exceptions that escaped an add-in; the host reports them and goes on.
FUSIONSIM_API void reportEscapedException(const std::string& where, const std::string& what);
FUSIONSIM_API int escapedExceptionCount();

// The toolbars and panels with their controls, the palettes, the preferences.
FUSIONSIM_API std::vector<std::string> describe();

// Ids of the controls in a toolbar or panel, in order (empty when none).
FUSIONSIM_API std::vector<std::string> controlIds(const std::string& toolbarOrPanelId);
FUSIONSIM_API bool hasCommandDefinition(const std::string& id);
FUSIONSIM_API int handlerCount(const std::string& eventName);
FUSIONSIM_API int userLanguage();

}  // namespace fusionsim

// Where the add-ins' shell opens go under the simulated host: recorded as an
// effect, nothing is opened. (The driver redirects the modules' shell calls here.)
extern "C" FUSIONSIM_API void fusionsim_shell_open(const char* verb, const char* file, int showCommand);
