/*
 * Implements the Tondrel fixture. SetUp points the services host variable at a test address,
 * resets the simulated host, moves the working directory into a build folder under the root and
 * installs the add-in. TearDown drops the add-in and restores the directory and the variable.
 * installAt and restartHost both release the loaded add-in before loading again, so the fixture
 * holds one at a time. The other helpers read the host's recorded effects, its description and its
 * command definitions.
 */
#include "tondrel_fixture.h"

#include <filesystem>
#include <fstream>

#include <Core/CoreAll.h>
#include "addin_fixture.h"
#include "fusionsim/Simulator.h"
#include "platform.h"

namespace fs = std::filesystem;
using namespace adsk::core;

#if defined(_WIN32)
// The line end of the platform's text files: \r\n on Windows, \n elsewhere.
const char* const kEol = "\r\n";
#else
const char* const kEol = "\n";
#endif
const char* const kServices = "services.test:8443";

namespace {

std::string moduleFile() { return std::string("Tondrel") + platform::moduleSuffix(); }

Ptr<Palette> guidePalette() { return Application::get()->userInterface()->palettes()->itemById("teachPalete"); }

}  // namespace

void TondrelTest::SetUp() {
  // The old value is kept so TearDown can put it back.
  previousServices_ = platform::environment("VRELOK_SERVICES_HOST");
  platform::setEnvironment("VRELOK_SERVICES_HOST", kServices);
  fusionsim::setProfile("");
  fusionsim::reset();
  previousDirectory_ = platform::currentDirectory();
  fs::create_directories(fs::u8path(root.file("build")));
  ASSERT_TRUE(platform::setCurrentDirectory(root.file("build")));
  installAt("AddIns/Tondrel");
}

void TondrelTest::TearDown() {
  // Released first, so the add-in is unloaded before the directory and environment it ran with
  // change back.
  addin.reset();
  platform::setCurrentDirectory(previousDirectory_);
  platform::setEnvironment("VRELOK_SERVICES_HOST", previousServices_);
}

void TondrelTest::installAt(const std::string& folder) {
  // The previously loaded add-in is released before another one is loaded.
  addin.reset();
  addinDir = root.file(folder);
  fs::create_directories(fs::u8path(addinDir));
  // The module and the manifest the host reads before it.
  for (const std::string& file : {moduleFile(), std::string("Tondrel.manifest")})
    fs::copy_file(fs::u8path(::addinFolder("Tondrel") + "/" + file), fs::u8path(addinDir + "/" + file),
                  fs::copy_options::overwrite_existing);
  std::string why;
  addin = fusionsim::LoadedAddin::load(addinDir, &why);
  ASSERT_TRUE(addin) << why;
}

void TondrelTest::restartHost() {
  addin.reset();
  fusionsim::reset();
  std::string why;
  addin = fusionsim::LoadedAddin::load(addinDir, &why);
  ASSERT_TRUE(addin) << why;
}

void TondrelTest::writeCounter(const std::string& content) const {
  std::ofstream out(fs::u8path(counterFile()), std::ios::binary | std::ios::trunc);
  out << content;
}

std::vector<std::string> TondrelTest::effectsOf(const std::string& kind) const {
  std::vector<std::string> out;
  for (const auto& e : fusionsim::effects())
    if (e.rfind(kind + ":", 0) == 0) out.push_back(e);
  return out;
}

std::vector<std::string> TondrelTest::shellOpens() const {
  std::vector<std::string> out;
  for (const auto& e : effectsOf("shell open")) {
    const size_t start = e.find(" file \"") + 7;
    out.push_back(e.substr(start, e.rfind("\" show ") - start));
  }
  return out;
}

std::string TondrelTest::resourcesOf(const std::string& commandId) const {
  Ptr<CommandDefinition> d = Application::get()->userInterface()->commandDefinitions()->itemById(commandId);
  // A missing command gives a marker text rather than an empty folder, so a failed comparison
  // names the id.
  return d ? d->resourceFolder() : "(no command " + commandId + ")";
}

// From the host's own description: it also answers while the host refuses lookups.
bool TondrelTest::guideShown() const {
  for (const auto& line : fusionsim::describe())
    if (line.rfind("palette teachPalete ", 0) == 0) return line.find(" visible ") != std::string::npos;
  return false;
}

void TondrelTest::closeGuide() const {
  if (Ptr<Palette> p = guidePalette()) p->isVisible(false);
}

void TondrelTest::setUserLanguage(int language) const {
  Application::get()->preferences()->generalPreferences()->userLanguage(static_cast<UserLanguages>(language));
}
