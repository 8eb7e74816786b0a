#pragma once
// The local stand-in of the maker's web services (service_standin.py), as the
// tests drive it: answers per path, the requests it saw. Starting it is the
// test command's business (a CTest fixture); this points the add-ins at it.
#include <map>
#include <string>
#include <utility>
#include <vector>

struct Answer {
  Answer() = default;
  Answer(std::string b) : body(std::move(b)) {}  // NOLINT: a plain text answer reads best as a string
  std::string body;
  int status = 200;
  std::string redirect;  // a path or an address: answered with 302 to it
  bool stall = false;    // accepts and never answers (with cutAfter: stops sending there, line open)
  int cutAfter = -1;     // sends this many bytes of the body, then drops the line
  int repeat = 1;        // the body this many times
};

class StandIn {
 public:
  StandIn();  // reads the port; VRELOK_SERVICES_HOST points at it
  ~StandIn();
  void answer(const std::map<std::string, Answer>& byPath);
  std::vector<std::string> requests() const;  // paths with their queries, in order
  std::string base() const { return "https://127.0.0.1:" + port_; }
  // The same answers over plain HTTP, on a port of their own.
  std::string plainBase() const { return "http://127.0.0.1:" + plainPort_; }
  bool running() const { return !port_.empty(); }

 private:
  std::string folder_, port_, plainPort_, previousHost_;
};
