#pragma once
// The maker's web services, by host name. The names are build settings. In a
// test build (VRELOK_TEST_HOOKS) the simulated host and the tests point every
// one of them at a local stand-in of the services through the environment
// variable VRELOK_SERVICES_HOST ("host" or "host:port"), which is read for
// nothing else; a build for users never reads it.
#include <string>

namespace vrelok {

enum class Service {
  Versions,   // the version query
  Downloads,  // the download-link query and the installer
  Learning,   // the guide page of the learning portal
  Shop,       // the web shop
};

std::string serviceHost(Service service);

}  // namespace vrelok
