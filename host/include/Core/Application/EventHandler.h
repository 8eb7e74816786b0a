#pragma once
// Base of every event handler. The host keeps only the handler's address, so a
// handler must outlive its registration; the host forgets it when it is destroyed.
#include "../OSMacros.h"

#ifdef XINTERFACE_EXPORTS
#define XI_IEVENTHANDLER_API XI_EXPORT
#else
#define XI_IEVENTHANDLER_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class XI_IEVENTHANDLER_API EventHandler {
 public:
  EventHandler();
  virtual ~EventHandler();
  static const char* classType();
  void* impl() const { return impl_; }

 private:
  // Reserved by the host; the notify of a derived handler kind follows them.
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

  void* impl_;
};

}  // namespace core
}  // namespace adsk

#undef XI_IEVENTHANDLER_API
