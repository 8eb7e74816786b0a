/*
 * Prepares each add-in test and undoes it afterwards. SetUp resets the simulated host with an
 * empty profile, switches the current directory to the fixture's own temporary build folder, and
 * loads the add-in named at construction from the add-ins folder beside the test program. TearDown
 * unloads the add-in before it restores the directory.
 */
#include "addin_fixture.h"

#include "fusionsim/Simulator.h"
#include "platform.h"

std::string addinFolder(const std::string& name) { return platform::executableDirectory() + "/../addins/" + name; }

void AddinTest::SetUp() {
  fusionsim::setProfile("");
  fusionsim::reset();
  previousDirectory_ = platform::currentDirectory();
  ASSERT_TRUE(platform::setCurrentDirectory(build.path()));
  std::string why;
  addin = fusionsim::LoadedAddin::load(addinFolder(name_), &why);
  ASSERT_TRUE(addin) << why;
}

void AddinTest::TearDown() {
  addin.reset();
  platform::setCurrentDirectory(previousDirectory_);
}

std::vector<std::string> AddinTest::effectsOf(const std::string& kind) const {
  std::vector<std::string> out;
  for (const auto& e : fusionsim::effects())
    if (e.rfind(kind + ":", 0) == 0) out.push_back(e);
  return out;
}

std::vector<std::string> AddinTest::messageTexts() const {
  std::vector<std::string> out;
  for (const auto& e : effectsOf("message box")) {
    // Seven is the length of the mark ` text "`, and the text ends at the last `" buttons `, so
    // quote marks inside the text itself are kept.
    size_t start = e.find(" text \"") + 7;
    size_t end = e.rfind("\" buttons ");
    out.push_back(e.substr(start, end - start));
  }
  return out;
}
