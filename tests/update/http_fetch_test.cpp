// Requests to the services, against the local stand-in over loopback.
#include "http_fetch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "error_log.h"
#include "fs.h"
#include "log.h"
#include "platform.h"
#include "standin.h"
#include "temp_folder.h"
#include "tree.h"

using Tree = std::map<std::string, std::string>;

using vrelok::FetchText;

namespace {

// Each test runs with a fresh temporary folder as its current directory, so the error log and any
// downloads land there and can be read back.
class Fetch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(standIn.running()) << "the service stand-in is not running";
    // The old directory is kept so TearDown can restore it after the temporary folder is gone.
    previous_ = platform::currentDirectory();
    ASSERT_TRUE(platform::setCurrentDirectory(work.path()));
    vrelok::openLog();
  }
  void TearDown() override {
    // The log is closed before the directory changes back.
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
  // The body holds a NUL byte at offset 6, and the text returned stops there, so "before" is
  // expected.
  Answer zero(std::string("before\0after", 12));
  Answer moved;
  moved.redirect = "/final";
  Answer full("x");
  // Exactly 64 KiB is still accepted; one byte more fails in the next test.
  full.repeat = 64 * 1024;
  standIn.answer({{"/zero", zero}, {"/empty", Answer{""}}, {"/moved", moved}, {"/final", {"here"}}, {"/full", full}});

  struct Case {
    const char* path;
    std::string body;
  };
  for (const Case& c : {Case{"/zero", "before"}, Case{"/empty", ""}, Case{"/moved", "here"},
                        Case{"/full", std::string(64 * 1024, 'x')}}) {
    vrelok::FetchResult r = FetchText(standIn.base() + c.path);
    EXPECT_TRUE(r.ok) << c.path;
    EXPECT_EQ(r.body, c.body) << c.path;
  }
  // The log file is read back whole, and four successful requests must leave it empty.
  EXPECT_EQ(log(), "") << "a success is no error";
}

// An error page, more text than any answer of the services, or a redirect down
// to plain HTTP is no answer: the request fails and says why.
TEST_F(Fetch, AnErrorStatusAnOverlongBodyOrPlainHttpIsAFailure) {
  Answer serverError("<html>server error</html>");
  serverError.status = 500;
  Answer missing("<html>not found</html>");
  missing.status = 404;
  Answer overlong("x");
  // One byte past the 64 KiB bound.
  overlong.repeat = 64 * 1024 + 1;
  Answer megabytes("Tarnelwin\n|123|2.1.0|");
  // 21 bytes repeated 200000 times makes 4200000 bytes, far past the bound.
  megabytes.repeat = 200000;
  Answer down;
  down.redirect = standIn.plainBase() + "/plain";
  standIn.answer({{"/error", serverError},
                  {"/missing", missing},
                  {"/overlong", overlong},
                  {"/megabytes", megabytes},
                  {"/down", down},
                  {"/plain", {"Tarnelwin\n|123|2.1.0|"}}});

  struct Case {
    const char* path;
    const char* reason;
  };
  for (const Case& c : {Case{"/error", "HTTP status 500"}, Case{"/missing", "HTTP status 404"},
                        Case{"/overlong", "the body exceeded 64 KiB"}, Case{"/megabytes", "the body exceeded 64 KiB"},
                        Case{"/down", "Unsupported protocol"}}) {
    const std::string url = standIn.base() + c.path;
    vrelok::FetchResult r = FetchText(url);
    EXPECT_FALSE(r.ok) << c.path;
    // A failed request returns no part of the body it received.
    EXPECT_EQ(r.body, "") << c.path;
    EXPECT_TRUE(loggedFailure(log(), url, c.reason)) << c.path << "\n" << log();
  }
  const auto asked = standIn.requests();
  // The refused redirect must fail before any request reaches the plain-HTTP path.
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "/plain"), 0);
}

TEST_F(Fetch, AFailedTransferIsLoggedWithItsAddressAndReason) {
  // Nothing listens on port 1, so the connection is refused.
  const std::string refused = "https://127.0.0.1:1/_sys_/x.asp?cv=1.5";
  vrelok::FetchResult r = FetchText(refused);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.body, "");
  vrelok::closeLog();
  const std::string text = log();
  const size_t at = text.find("error| " + refused);
  ASSERT_NE(at, std::string::npos) << text;
  // "error| " is 7 characters, so the character right after the URL must be a line end; otherwise
  // the address was cut short.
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
  // 2000 of the 100000 bytes go out and the line is then held open.
  stalled.cutAfter = 2000;
  stalled.stall = true;
  standIn.answer({{"/_sys_/updverC.asp", stalled}, {"/stalled.exe", stalled}});
  EXPECT_FALSE(FetchText(standIn.base() + "/_sys_/updverC.asp").ok);
  EXPECT_FALSE(vrelok::FetchToFile(standIn.base() + "/stalled.exe", work.file("stalled.exe")));
  Tree files = readTree(work.path());
  files.erase("vrelok_error.log");
  // Besides the log, the folder must be empty: neither the text nor a partial download is left
  // behind.
  EXPECT_TRUE(files.empty());
  vrelok::closeLog();
  EXPECT_NE(log().find("error| Timeout was reached"), std::string::npos) << log();
}

TEST_F(Fetch, ADownloadIsKeptOnlyWhenItArrivedWhole) {
  Answer broken(std::string(100000, 'x'));
  // The line drops after 5000 of 100000 bytes.
  broken.cutAfter = 5000;
  Answer missing("no such file");
  missing.status = 404;
  standIn.answer({{"/good.exe", {"MZ installer"}},
                  {"/broken.exe", broken},
                  {"/missing.exe", missing},
                  {"/empty.exe", Answer{""}}});
  // Two failing downloads target this existing file, and its content must survive both.
  writeFile(work.file("old.exe"), "the previous download");

  EXPECT_TRUE(vrelok::FetchToFile(standIn.base() + "/good.exe", work.file("good.exe")));
  EXPECT_FALSE(vrelok::FetchToFile(standIn.base() + "/broken.exe", work.file("old.exe")));
  EXPECT_FALSE(vrelok::FetchToFile(standIn.base() + "/empty.exe", work.file("old.exe")));
  // A 404 must not create the target file.
  EXPECT_FALSE(vrelok::FetchToFile(standIn.base() + "/missing.exe", work.file("missing.exe")));
  Tree files = readTree(work.path());
  files.erase("vrelok_error.log");
  EXPECT_EQ(files, (Tree{{"good.exe", "MZ installer"}, {"old.exe", "the previous download"}}));
  // How a dropped line reads is the TLS library's choice.
  const std::string brokenUrl = standIn.base() + "/broken.exe";
  EXPECT_TRUE(loggedFailure(log(), brokenUrl, "Transferred a partial file") ||
              loggedFailure(log(), brokenUrl, "Failure when receiving data from the peer"))
      << log();
  EXPECT_TRUE(loggedFailure(log(), standIn.base() + "/missing.exe", "HTTP status 404")) << log();
  EXPECT_TRUE(loggedFailure(log(), standIn.base() + "/empty.exe", "the body was empty")) << log();
  // Three downloads fail at two error lines each, the address and then the reason, as the
  // refused-connection test reads them.
  EXPECT_EQ(errorMessages(log()).size(), 6u) << "the good download logs nothing\n" << log();
}

// The installer's address comes from the service's answer: it is fetched over
// HTTPS only, and a redirect may lead to HTTPS only, never down to plain HTTP.
TEST_F(Fetch, ADownloadIsFetchedAndRedirectedOverHttpsOnly) {
  ASSERT_FALSE(standIn.plainBase().empty());
  Answer toHttps;
  toHttps.redirect = "/installer.exe";
  Answer toPlain;
  toPlain.redirect = standIn.plainBase() + "/plain.exe";
  standIn.answer({{"/installer.exe", {"MZ installer"}},
                  {"/moved.exe", toHttps},
                  {"/down.exe", toPlain},
                  {"/plain.exe", {"MZ over plain http"}}});
  const std::string local = work.file("local.exe");
  writeFile(local, "MZ from the disk");
  // An absolute POSIX path already begins with a slash; a path such as a drive path needs a third
  // slash added.
  const std::string fileUrl = local[0] == '/' ? "file://" + local : "file:///" + local;

  struct Case {
    std::string url;
    const char* kept;    // the file's content, or nullptr: nothing kept
    const char* reason;  // logged on failure
  };
  const Case cases[] = {
      {standIn.base() + "/moved.exe", "MZ installer", nullptr},
      {standIn.plainBase() + "/plain.exe", nullptr, "Unsupported protocol"},
      {standIn.base() + "/down.exe", nullptr, "Unsupported protocol"},
      {fileUrl, nullptr, "Unsupported protocol"},
  };
  for (const Case& c : cases) {
    // Every case writes to the same target, which is removed at the end of each pass so the next
    // case starts without it.
    const std::string target = work.file("target.exe");
    EXPECT_EQ(vrelok::FetchToFile(c.url, target), c.kept != nullptr) << c.url;
    Tree files = readTree(work.path());
    files.erase("vrelok_error.log");
    // The source file for the file URL is not part of any download's result.
    files.erase("local.exe");
    EXPECT_EQ(files, (c.kept ? Tree{{"target.exe", c.kept}} : Tree{})) << c.url;
    if (c.reason) {
      EXPECT_TRUE(loggedFailure(log(), c.url, c.reason)) << c.url << "\n" << log();
    }
    platform::removeItem(target);
  }
  const auto asked = standIn.requests();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "/plain.exe"), 0);
}
