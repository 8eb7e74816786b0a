/*
 * Declares the palette interfaces. Palettes::add creates a window that shows the page at
 * htmlFileURL, and itemById finds that window again later. The palette's incomingFromHTML event
 * carries each message from the page, as an action and a data text, to registered
 * HTMLEventHandlers. Texts come back through takeText, and objects through Ptrs that take over the
 * host's count.
 */
#pragma once
#include <string>

#include "Base.h"
#include "Events.h"

namespace adsk {
namespace core {

// An HTML palette: a docked or floating window that shows a web page.
class Palette : public Base {
 public:
  static const char* classType() { return "adsk::core::Palette"; }
  std::string id() const { return detail::takeText(id_raw()); }
  std::string name() const { return detail::takeText(name_raw()); }
  std::string htmlFileURL() const { return detail::takeText(htmlFileURL_raw()); }
  virtual bool isVisible() const = 0;
  // The setters return the host's success flag, not the new value; read the getter to see what
  // took effect.
  virtual bool isVisible(bool value) = 0;
  virtual int dockingState() const = 0;
  virtual bool dockingState(int value) = 0;
  Ptr<HTMLEvent> incomingFromHTML() const { return {incomingFromHTML_raw(), false}; }
  virtual bool deleteMe() = 0;

 private:
  virtual char* id_raw() const = 0;
  virtual char* name_raw() const = 0;
  virtual char* htmlFileURL_raw() const = 0;
  virtual HTMLEvent* incomingFromHTML_raw() const = 0;
};

class Palettes : public Base {
 public:
  static const char* classType() { return "adsk::core::Palettes"; }
  // Gives an empty Ptr when no palette has that id. Calling it before add lets an add-in reuse an
  // existing palette instead of being refused for the taken id.
  Ptr<Palette> itemById(const std::string& id) const { return {itemById_raw(id.c_str()), false}; }
  // Empty when the host refuses, for instance because the id is taken.
  Ptr<Palette> add(const std::string& id, const std::string& name, const std::string& htmlFileURL, bool isVisible,
                   bool showCloseButton, bool isResizable, int width, int height, bool useNewWebBrowser) {
    // Every argument goes through unchanged; c_str() keeps the three texts valid only for the
    // length of this call.
    return {add_raw(id.c_str(), name.c_str(), htmlFileURL.c_str(), isVisible, showCloseButton, isResizable, width,
                    height, useNewWebBrowser),
            false};
  }
  virtual size_t count() const = 0;

 private:
  virtual Palette* itemById_raw(const char* id) const = 0;
  virtual Palette* add_raw(const char* id, const char* name, const char* htmlFileURL, bool isVisible,
                           bool showCloseButton, bool isResizable, int width, int height, bool useNewWebBrowser) = 0;
};

}  // namespace core
}  // namespace adsk
