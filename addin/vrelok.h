#pragma once
// Vrelok's module state and the helpers every part of the add-in shares.
#include <string>

#include <Core/CoreAll.h>

namespace vrelok {

// Held from run until the module is unloaded.
extern adsk::core::Ptr<adsk::core::Application> app;
// Held from run until stop.
extern adsk::core::Ptr<adsk::core::UserInterface> ui;
// Set by the first online report; never reset in the module's life.
extern bool onlineWorkDone;

// True when the reference holds an object. Otherwise shows the host's last
// error text in a message box (when app and ui are set) and returns false.
bool reportIfMissing(adsk::core::Ptr<adsk::core::Base> object);

// Fixed Czech texts are kept as UTF-16 and handed to the host as UTF-8.
// Throws std::range_error for text that is not valid UTF-16.
std::string toUtf8(const std::u16string& text);

}  // namespace vrelok
