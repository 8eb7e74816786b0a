#pragma once
#include "CoreExport.h"

namespace adsk {
namespace core {

// Base of every event handler. The host keeps only the handler's address, so a
// handler must outlive its registration; the host forgets it when it is destroyed.
// Slot order (relied on by the host): destructor, sixteen reserved operations,
// then the notify of the derived handler kind.
class XI_CORE_API EventHandler {
 public:
  EventHandler();
  virtual ~EventHandler();
  EventHandler(const EventHandler&) = delete;
  EventHandler& operator=(const EventHandler&) = delete;

  virtual void placeholderEventHandler0();
  virtual void placeholderEventHandler1();
  virtual void placeholderEventHandler2();
  virtual void placeholderEventHandler3();
  virtual void placeholderEventHandler4();
  virtual void placeholderEventHandler5();
  virtual void placeholderEventHandler6();
  virtual void placeholderEventHandler7();
  virtual void placeholderEventHandler8();
  virtual void placeholderEventHandler9();
  virtual void placeholderEventHandler10();
  virtual void placeholderEventHandler11();
  virtual void placeholderEventHandler12();
  virtual void placeholderEventHandler13();
  virtual void placeholderEventHandler14();
  virtual void placeholderEventHandler15();
};

}  // namespace core
}  // namespace adsk
