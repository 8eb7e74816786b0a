/*
 * Controls one palette window. Its id, name and page address are read-only texts, while visibility
 * and docking state can be read and set. incomingFromHTML returns the event through which the
 * page's messages arrive, and deleteMe asks the host to remove the palette. All calls go to
 * private pure virtuals that the host implements.
 */
#pragma once
#include <string>

#include "../Base.h"
#include "../CoreTypeDefs.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_PALETTE_API XI_EXPORT
#else
#define ADSK_CORE_PALETTE_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class HTMLEvent;

// A docked or floating window of the host that shows a web page.
class Palette : public Base {
 public:
  ADSK_CORE_PALETTE_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_PALETTE_API const char* objectType() const override;
  std::string id() const { return detail::takeText(id_raw()); }
  std::string name() const { return detail::takeText(name_raw()); }
  // The page address is copied out of the host's text, and takeText then frees that text.
  std::string htmlFileURL() const { return detail::takeText(htmlFileURL_raw()); }
  bool isVisible() const { return isVisible_raw(); }
  bool isVisible(bool value) { return isVisible_raw(value); }
  PaletteDockingStates dockingState() const { return dockingState_raw(); }
  // The value is one of the PaletteDockingStates, and the setter returns the host's bool result.
  bool dockingState(PaletteDockingStates value) { return dockingState_raw(value); }
  // Fires when the page's script sends data to the add-in.
  Ptr<HTMLEvent> incomingFromHTML() const { return incomingFromHTML_raw(); }
  bool deleteMe() { return deleteMe_raw(); }

 protected:
  ADSK_CORE_PALETTE_API void* queryInterface(const char* id) const override;

 private:
  virtual char* id_raw() const = 0;
  virtual char* name_raw() const = 0;
  virtual char* htmlFileURL_raw() const = 0;
  virtual bool isVisible_raw() const = 0;
  virtual bool isVisible_raw(bool value) = 0;
  virtual PaletteDockingStates dockingState_raw() const = 0;
  virtual bool dockingState_raw(PaletteDockingStates value) = 0;
  virtual HTMLEvent* incomingFromHTML_raw() const = 0;
  virtual bool deleteMe_raw() = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_PALETTE_API
