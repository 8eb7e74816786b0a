// The log file as a developer reads it after a user sends it in.
#include "log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform.h"
#include "temp_folder.h"

namespace {

class Log : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::currentDirectory();
    ASSERT_TRUE(platform::setCurrentDirectory(dir.path()));
  }
  // The log is closed before the directory is restored, so no test leaves it open in the removed
  // folder.
  void TearDown() override {
    vrelok::closeLog();
    platform::setCurrentDirectory(previous_);
  }
  // The tests expect openLog to write into the current directory, which SetUp makes the temporary
  // folder; an absent file reads as empty.
  std::string content() const { return readFile(dir.file("vrelok_error.log")); }
  TempFolder dir;

 private:
  std::string previous_;
};

// Counts overlapping matches, since each search restarts one character after the last hit: "aa" is
// found twice in "aaa".
size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(Log, ErrorsAndScopesReachTheFileAndRunsAppend) {
  vrelok::openLog();
  {
    vrelok::LogScope scope("CheckNewVersion");
    vrelok::logError("https://versions.invalid/q?v=1.5");
    vrelok::logError("Couldn't resolve host name");
  }
  // Closing and reopening checks that a second run appends to the file rather than truncating it.
  vrelok::closeLog();
  vrelok::openLog();
  vrelok::logError("second run");
  vrelok::closeLog();

  const std::string text = content();
  EXPECT_EQ(count(text, "error| { CheckNewVersion"), 1u) << text;
  EXPECT_EQ(count(text, "error| https://versions.invalid/q?v=1.5"), 1u) << text;
  EXPECT_EQ(count(text, "error| Couldn't resolve host name"), 1u) << text;
  // Each scope is expected to write exactly one " s: " line with its name.
  EXPECT_EQ(count(text, " s: CheckNewVersion"), 1u) << text;
  EXPECT_EQ(count(text, "error| second run"), 1u) << "the first run's lines stay: " << text;
  EXPECT_LT(text.find("{ CheckNewVersion"), text.find("} ")) << text;
}

TEST_F(Log, NothingIsWrittenAfterTheLogIsClosed) {
  vrelok::openLog();
  vrelok::closeLog();
  // An error logged after closeLog must not reach the file.
  vrelok::logError("late");
  EXPECT_EQ(content().find("late"), std::string::npos);
}

TEST_F(Log, AFileThatCannotBeOpenedIsNoFailure) {
  // A folder under the log's name makes the file impossible to open; the calls below must then go
  // on without failing, and the folder must stay.
  std::filesystem::create_directory(std::filesystem::u8path(dir.file("vrelok_error.log")));
  vrelok::openLog();
  vrelok::logError("goes nowhere");
  vrelok::closeLog();
  EXPECT_TRUE(platform::isDirectory(dir.file("vrelok_error.log")));
}
