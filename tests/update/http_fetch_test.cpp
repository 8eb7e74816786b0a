// Requests to the services, against the local stand-in over loopback.
#include "http_fetch.h"

#include <gtest/gtest.h>

#include "log.h"
#include "platform.h"
#include "standin.h"
#include "temp_folder.h"
#include "tree.h"

using Tree = std::map<std::string, std::string>;

using vrelok::FetchText;

namespace {

class Fetch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(standIn.running()) << "the service stand-in is not running";
    previous_ = platform::currentDirectory();
    ASSERT_TRUE(platform::setCurrentDirectory(work.path()));
    vrelok::openLog();
  }
  void TearDown() override {
    vrelok::closeLog();
    platform::setCurrentDirectory(previous_);
  }
  std::string log() const { return readFile(work.file("vrelok_error.log")); }
  StandIn standIn;
  TempFolder work;

 private:
  std::string previous_;
};

}  // namespace

TEST_F(Fetch, TextBodiesAsTheServerSendsThem) {
  Answer zero(std::string("before\0after", 12));
  Answer page("<html>server error</html>");
  page.status = 500;
  Answer moved;
  moved.redirect = "/final";
  standIn.answer({{"/zero", zero}, {"/empty", Answer{""}}, {"/error", page}, {"/moved", moved}, {"/final", {"here"}}});

  struct Case {
    const char* path;
    const char* body;
  };
  for (const Case& c : {Case{"/zero", "before"}, Case{"/empty", ""}, Case{"/error", "<html>server error</html>"},
                        Case{"/moved", "here"}}) {
    vrelok::FetchResult r = FetchText(standIn.base() + c.path);
    EXPECT_TRUE(r.ok) << c.path;
    EXPECT_EQ(r.body, c.body) << c.path;
  }
  EXPECT_EQ(log(), "") << "a completed transfer is no error, whatever its status";
}

TEST_F(Fetch, AFailedTransferIsLoggedWithItsAddressAndReason) {
  const std::string refused = "https://127.0.0.1:1/_sys_/x.asp?cv=1.5";
  vrelok::FetchResult r = FetchText(refused);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.body, "");
  vrelok::closeLog();
  const std::string text = log();
  const size_t at = text.find("error| " + refused);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_TRUE(text[at + 7 + refused.size()] == '\n' || text[at + 7 + refused.size()] == '\r') << "the whole URL";
  EXPECT_NE(text.find("error| Couldn't connect to server"), std::string::npos) << text;
}

// A server that takes the request and never answers ends at the bound, not never.
TEST_F(Fetch, AStalledServerEndsAtTheBound) {
  Answer stall;
  stall.stall = true;
  standIn.answer({{"/stall", stall}});
  vrelok::FetchResult r = FetchText(standIn.base() + "/stall");
  EXPECT_FALSE(r.ok);
  vrelok::closeLog();
  EXPECT_NE(log().find("error| Timeout was reached"), std::string::npos) << log();
}

// A transfer that stops midway with the line open: the text ends at the 30 s
// bound, the download at its low-speed bound, and no piece of it is kept.
TEST_F(Fetch, ATransferThatStallsMidwayEndsAtTheBound) {
  Answer stalled(std::string(100000, 'x'));
  stalled.cutAfter = 2000;
  stalled.stall = true;
  standIn.answer({{"/_sys_/updverC.asp", stalled}, {"/stalled.exe", stalled}});
  EXPECT_FALSE(FetchText(standIn.base() + "/_sys_/updverC.asp").ok);
  EXPECT_FALSE(vrelok::FetchToFile(standIn.base() + "/stalled.exe", work.file("stalled.exe")));
  Tree files = readTree(work.path());
  files.erase("vrelok_error.log");
  EXPECT_TRUE(files.empty());
  vrelok::closeLog();
  EXPECT_NE(log().find("error| Timeout was reached"), std::string::npos) << log();
}

TEST_F(Fetch, ADownloadIsKeptOnlyWhenItArrivedWhole) {
  Answer broken(std::string(100000, 'x'));
  broken.cutAfter = 5000;
  Answer missing("no such file");
  missing.status = 404;
  standIn.answer({{"/good.exe", {"MZ installer"}}, {"/broken.exe", broken}, {"/missing.exe", missing}});
  writeFile(work.file("old.exe"), "the previous download");

  EXPECT_TRUE(vrelok::FetchToFile(standIn.base() + "/good.exe", work.file("good.exe")));
  EXPECT_FALSE(vrelok::FetchToFile(standIn.base() + "/broken.exe", work.file("old.exe")));
  EXPECT_FALSE(vrelok::FetchToFile(standIn.base() + "/missing.exe", work.file("missing.exe")));
  Tree files = readTree(work.path());
  files.erase("vrelok_error.log");
  EXPECT_EQ(files, (Tree{{"good.exe", "MZ installer"}, {"old.exe", "the previous download"}}));
}
