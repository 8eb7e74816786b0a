/*
 * Declares the event-argument and event interfaces. An add-in derives a handler from one of the
 * four handler kinds and passes its address to the matching event's add. The host then calls
 * notify with a Ptr to the arguments; copying that Ptr adds a reference, so the arguments can be
 * kept past the call. Texts in the arguments come back through takeText, and the Command through a
 * Ptr defined in Commands.h.
 */
#pragma once
#include <string>

#include "Base.h"
#include "EventHandler.h"

namespace adsk {
namespace core {

class Command;

class EventArgs : public Base {
 public:
  static const char* classType() { return "adsk::core::EventArgs"; }
};

class ApplicationEventArgs : public EventArgs {
 public:
  static const char* classType() { return "adsk::core::ApplicationEventArgs"; }
  // The online-status event: true when the host reports that it is offline.
  virtual bool isOffline() const = 0;
};

class CommandCreatedEventArgs : public EventArgs {
 public:
  static const char* classType() { return "adsk::core::CommandCreatedEventArgs"; }
  // The body is in Commands.h, where Command is a complete type.
  Ptr<Command> command() const;

 private:
  virtual Command* command_raw() const = 0;
};

class CommandEventArgs : public EventArgs {
 public:
  static const char* classType() { return "adsk::core::CommandEventArgs"; }
  Ptr<Command> command() const;

 private:
  virtual Command* command_raw() const = 0;
};

class HTMLEventArgs : public EventArgs {
 public:
  static const char* classType() { return "adsk::core::HTMLEventArgs"; }
  // Each call fetches a fresh copy from the host and frees it again; a null text from the host
  // gives an empty string.
  std::string action() const { return detail::takeText(action_raw()); }
  std::string data() const { return detail::takeText(data_raw()); }

 private:
  virtual char* action_raw() const = 0;
  virtual char* data_raw() const = 0;
};

class ApplicationEventHandler : public EventHandler {
 public:
  // The host calls notify in the slot after the sixteen reserved ones. A derived handler must
  // therefore declare no other virtual ahead of this override, or it would move notify out of that
  // slot.
  virtual void notify(const Ptr<ApplicationEventArgs>& eventArgs) = 0;
};
class CommandCreatedEventHandler : public EventHandler {
 public:
  virtual void notify(const Ptr<CommandCreatedEventArgs>& eventArgs) = 0;
};
class CommandEventHandler : public EventHandler {
 public:
  virtual void notify(const Ptr<CommandEventArgs>& eventArgs) = 0;
};
class HTMLEventHandler : public EventHandler {
 public:
  virtual void notify(const Ptr<HTMLEventArgs>& eventArgs) = 0;
};

// Events keep handlers in the order added; adding one twice delivers twice.
class ApplicationEvent : public Base {
 public:
  static const char* classType() { return "adsk::core::ApplicationEvent"; }
  // Returns false when the host refuses the handler. The event keeps only the handler's address,
  // so the handler stays owned by the add-in.
  virtual bool add(ApplicationEventHandler* handler) = 0;
  virtual bool remove(ApplicationEventHandler* handler) = 0;
};
class CommandCreatedEvent : public Base {
 public:
  static const char* classType() { return "adsk::core::CommandCreatedEvent"; }
  virtual bool add(CommandCreatedEventHandler* handler) = 0;
  virtual bool remove(CommandCreatedEventHandler* handler) = 0;
};
class CommandEvent : public Base {
 public:
  static const char* classType() { return "adsk::core::CommandEvent"; }
  virtual bool add(CommandEventHandler* handler) = 0;
  virtual bool remove(CommandEventHandler* handler) = 0;
};
class HTMLEvent : public Base {
 public:
  static const char* classType() { return "adsk::core::HTMLEvent"; }
  virtual bool add(HTMLEventHandler* handler) = 0;
  virtual bool remove(HTMLEventHandler* handler) = 0;
};

}  // namespace core
}  // namespace adsk
