/*
 * Checks the platform layer's working-directory, folder-creation, environment and module-loading
 * calls against the real system, using a temporary folder for anything written.
 */
#include "platform.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

TEST(Platform, WorkingDirectoryFollowsChanges) {
  TempFolder t;
  const std::string before = platform::currentDirectory();
  ASSERT_TRUE(platform::setCurrentDirectory(t.path()));
  const std::string now = platform::currentDirectory();
  EXPECT_NE(now, before);
  EXPECT_TRUE(platform::isDirectory(now));
  // A failed change, here to a missing folder, returns false and leaves the working directory
  // where it was.
  EXPECT_FALSE(platform::setCurrentDirectory(t.file("missing")));
  EXPECT_EQ(platform::currentDirectory(), now);
  // The original directory is restored so later tests start where this one began.
  ASSERT_TRUE(platform::setCurrentDirectory(before));
}

TEST(Platform, MakeDirectoriesCreatesEveryLevel) {
  TempFolder t;
  // The last level has a non-ASCII name, so creation is also checked for such names.
  const std::string deep = t.file("a/b/č");
  EXPECT_TRUE(platform::makeDirectories(deep));
  EXPECT_TRUE(platform::isDirectory(deep));
  EXPECT_TRUE(platform::makeDirectories(deep)) << "an existing folder is no failure";
}

TEST(Platform, EnvironmentAndExecutableFolder) {
  EXPECT_EQ(platform::environment("VRELOK_SURELY_UNSET_VARIABLE"), "");
  EXPECT_NE(platform::environment("PATH"), "");
  EXPECT_TRUE(platform::isDirectory(platform::executableDirectory()));
}

TEST(Platform, LoadingAMissingModuleSaysWhy) {
  std::string why;
  platform::Module m = platform::Module::load("no-such-module" + std::string(platform::moduleSuffix()), &why);
  EXPECT_FALSE(m);
  EXPECT_FALSE(why.empty());
}
