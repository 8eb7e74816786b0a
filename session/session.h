#pragma once
// What every part of Vrelok shares of the module's time in the host: the
// host's references, the report of a missing host object, the fixed Czech
// texts' conversion, and the wiring of a command's execute handler.
#include <Core/CoreAll.h>
#include <string>

namespace vrelok {

// Held from run until the module is unloaded.
extern adsk::core::Ptr<adsk::core::Application> app;
// Held from run until stop.
extern adsk::core::Ptr<adsk::core::UserInterface> ui;

// True when the reference holds an object. Otherwise shows the host's last
// error text in a message box (when app and ui are set) and returns false.
bool reportIfMissing(adsk::core::Ptr<adsk::core::Base> object);

// Fixed Czech texts are kept as UTF-16 and handed to the host as UTF-8.
// Throws std::range_error for text that is not valid UTF-16.
std::string toUtf8(const std::u16string& text);

// What every command-created handler of Vrelok does: wire the new command's
// execute handler, without offering the command for repetition.
void wireExecuteHandler(const adsk::core::Ptr<adsk::core::CommandCreatedEventArgs>& eventArgs,
                        adsk::core::CommandEventHandler* executeHandler);

}  // namespace vrelok
