#include "service_hosts.h"

#include "platform.h"

namespace vrelok {

std::string serviceHost(Service service) {
#ifdef VRELOK_TEST_HOOKS
  // Test builds only: a module built for users must never let the environment
  // send its downloads elsewhere.
  const std::string standIn = platform::environment("VRELOK_SERVICES_HOST");
  if (!standIn.empty()) return standIn;
#endif
  switch (service) {
    case Service::Versions:
      return VRELOK_VERSIONS_HOST;
    case Service::Downloads:
      return VRELOK_DOWNLOADS_HOST;
    case Service::Learning:
      return VRELOK_LEARNING_HOST;
    case Service::Shop:
      return VRELOK_SHOP_HOST;
  }
  return std::string();
}

}  // namespace vrelok
