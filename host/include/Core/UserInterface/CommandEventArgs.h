/*
 * Passes a running command's context to its handler and lets the handler answer. The handler can
 * read the command, mark execution as failed with a message, and set whether the result is valid.
 * Each setter returns the host's bool answer, and each text getter copies and frees the host's
 * buffer.
 */
#pragma once
#include <string>

#include "../Application/Events.h"

#ifdef XINTERFACE_EXPORTS
#define ADSK_CORE_COMMANDEVENTARGS_API XI_EXPORT
#else
#define ADSK_CORE_COMMANDEVENTARGS_API XI_IMPORT
#endif

namespace adsk {
namespace core {

class Command;

class CommandEventArgs : public EventArgs {
 public:
  ADSK_CORE_COMMANDEVENTARGS_API static const char* classType();
  static const char* interfaceId() { return classType(); }
  ADSK_CORE_COMMANDEVENTARGS_API const char* objectType() const override;
  Ptr<Command> command() const { return command_raw(); }
  bool executeFailed() const { return executeFailed_raw(); }
  bool executeFailed(bool value) { return executeFailed_raw(value); }
  std::string executeFailedMessage() const { return detail::takeText(executeFailedMessage_raw()); }
  // The pointer points into the caller's string, so it stays valid only while that string lives.
  bool executeFailedMessage(const std::string& value) { return executeFailedMessage_raw(value.c_str()); }
  bool isValidResult() const { return isValidResult_raw(); }
  bool isValidResult(bool value) { return isValidResult_raw(value); }

 protected:
  ADSK_CORE_COMMANDEVENTARGS_API void* queryInterface(const char* id) const override;

 private:
  virtual Command* command_raw() const = 0;
  virtual bool executeFailed_raw() const = 0;
  virtual bool executeFailed_raw(bool value) = 0;
  virtual char* executeFailedMessage_raw() const = 0;
  virtual bool executeFailedMessage_raw(const char* value) = 0;
  virtual bool isValidResult_raw() const = 0;
  virtual bool isValidResult_raw(bool value) = 0;
};

}  // namespace core
}  // namespace adsk

#undef ADSK_CORE_COMMANDEVENTARGS_API
