// The host reads an add-in's manifest before its module: what it refuses, how
// strictly it reads the JSON, and the `startup` step of fusion-sim.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addin_fixture.h"
#include "fusionsim/Simulator.h"
#include "json_reader.h"
#include "platform.h"
#include "process.h"
#include "temp_folder.h"
#include "tree.h"

namespace fs = std::filesystem;

namespace {

// Checks the simulated host's reading of add-in manifests and the fusion-sim executable. probeCopy
// builds an add-in folder from the built Probe module. The Manifest fixture loads that folder and
// compares the loader's refusal text, formatted by refused, against a table of bad manifests. A
// second table of JSON texts, each one change away from an accepted manifest, pins the strict
// reader's error message with its line and column. The FusionSim tests run the executable as a
// separate process and compare its output lines, including a startup over a profile holding
// several add-ins.
const std::string kGood = R"({"type": "addin", "supportedOS": "windows", "runOnStartup": true})";

// The platform's module file ending is appended to the bare name.
std::string moduleOf(const std::string& name) { return name + platform::moduleSuffix(); }

// An add-in folder named `name` below root holding the Probe's module (named
// after the folder) and, unless manifest is null, that manifest.
std::string probeCopy(const std::string& root, const std::string& name, const char* manifest) {
  const std::string folder = root + "/" + name;
  fs::create_directories(fs::u8path(folder));
  // copy_file with default options fails if the target exists, so a name can be used once per root
  // unless its folder is removed.
  fs::copy_file(fs::u8path(addinFolder("Probe") + "/" + moduleOf("Probe")), fs::u8path(folder + "/" + moduleOf(name)));
  if (manifest) writeFile(folder + "/" + name + ".manifest", manifest);
  return folder;
}

class Manifest : public ::testing::Test {
 protected:
  void SetUp() override {
    fusionsim::setProfile("");
    fusionsim::reset();
  }
  // Loads a Probe whose manifest is given; the loader's reason when refused.
  std::string refusal(const char* manifest) {
    const std::string folder = probeCopy(root.path(), "Probe", manifest);
    std::string why;
    const bool loaded = fusionsim::LoadedAddin::load(folder, &why) != nullptr;
    // The loader must refuse before any part of the add-in runs, so no effect may be recorded.
    EXPECT_TRUE(fusionsim::effects().empty()) << "nothing of the add-in ran";
    // The folder is removed so the next case can copy the module to the same place again.
    fs::remove_all(fs::u8path(folder));
    // An accepted manifest gives an empty text, which fails the comparison with any refusal.
    return loaded ? std::string() : why;
  }
  std::string refused(const std::string& reason) const {
    // For example, refused("is missing") gives "add-in ROOT/Probe refused: Probe.manifest is
    // missing".
    return "add-in " + root.path() + "/Probe refused: Probe.manifest " + reason;
  }
  TempFolder root;
};

struct BadManifest {
  const char* what;
  const char* manifest;  // null: none at all
  const char* reason;
};
const BadManifest kBadManifests[] = {
    {"missing", nullptr, "is missing"},
    {"not JSON", "type = addin\n", "is not JSON (line 1, column 1: expected a value)"},
    {"trailing garbage", R"({"type": "addin", "supportedOS": "windows"}
})",
     "is not JSON (line 2, column 1: text after the value)"},
    {"not an object", R"(["type", "addin", "supportedOS", "windows"])", "is not a JSON object"},
    {"a script", R"({"type": "script", "supportedOS": "windows"})", "does not say \"type\": \"addin\""},
    {"no type", R"({"supportedOS": "windows"})", "does not say \"type\": \"addin\""},
    {"the type not a string", R"({"type": ["addin"], "supportedOS": "windows"})", "does not say \"type\": \"addin\""},
    {"for the Mac", R"({"type": "addin", "supportedOS": "mac"})", "does not name windows in \"supportedOS\""},
    {"no supportedOS", R"({"type": "addin"})", "does not name windows in \"supportedOS\""},
    {"windows only in part", R"({"type": "addin", "supportedOS": "windowsXP|mac"})",
     "does not name windows in \"supportedOS\""},
};

TEST_F(Manifest, TheHostRefusesWhatItCannotRunAndRunsNothingOfIt) {
  for (const auto& c : kBadManifests) EXPECT_EQ(refusal(c.manifest), refused(c.reason)) << c.what;
}

TEST_F(Manifest, AGoodManifestLoadsTheModule) {
  // supportedOS may list other systems joined by '|' in either order. A leading byte order mark
  // and a trailing line end around the object are accepted.
  const char* const good[] = {
      kGood.c_str(), R"({"type": "addin", "supportedOS": "mac|windows"})",
      R"({"type": "addin", "supportedOS": "windows|mac"})",
      "\xEF\xBB\xBF{\"type\": \"addin\", \"supportedOS\": \"windows\"}\r\n",  // a byte order mark
  };
  for (const char* manifest : good) {
    const std::string folder = probeCopy(root.path(), "Probe", manifest);
    std::string why;
    auto addin = fusionsim::LoadedAddin::load(folder, &why);
    ASSERT_TRUE(addin) << manifest << ": " << why;
    EXPECT_TRUE(addin->run());
    EXPECT_EQ(addin->name(), "Probe");
    addin.reset();
    fs::remove_all(fs::u8path(folder));
  }
}

// Given the module file, the host reads the manifest named after the module.
TEST_F(Manifest, BesideAModuleFileTheManifestIsNamedAfterIt) {
  const std::string folder = probeCopy(root.path(), "Box", nullptr);
  // The module is renamed to Probe inside a folder named Box, so the manifest's name can only come
  // from the module file's name.
  fs::rename(fs::u8path(folder + "/" + moduleOf("Box")), fs::u8path(folder + "/" + moduleOf("Probe")));
  std::string why;
  writeFile(folder + "/Box.manifest", kGood);
  // Loading by the module's path looks for Probe.manifest; Box.manifest beside it is ignored.
  EXPECT_FALSE(fusionsim::LoadedAddin::load(folder + "/" + moduleOf("Probe"), &why));
  EXPECT_EQ(why, "add-in " + folder + " refused: Probe.manifest is missing");
  writeFile(folder + "/Probe.manifest", kGood);
  EXPECT_TRUE(fusionsim::LoadedAddin::load(folder + "/" + moduleOf("Probe"), &why)) << why;
}

// The reader follows RFC 8259 to the letter: every text here differs from an
// accepted manifest in one place.
struct Text {
  std::string json;
  const char* error;  // null: accepted
};
// Builds a valid manifest with one extra member x. The prefix is 49 characters, so x's value
// starts at column 50. The columns below count from there: in withX("1,") the 1 is at 50, the
// comma at 51, and the closing brace at 52 is where a member name was expected.
std::string withX(const std::string& x) { return R"({"type": "addin", "supportedOS": "windows", "x": )" + x + "}"; }
// The first five texts are accepted: escapes in values, every escape form and raw UTF-8, all value
// kinds, whitespace around the text, and a repeated member name. In the deepest case the bracket
// at column 306 is the 257th, so 256 nested arrays inside the object are read and the next one
// fails. The NUL case survives only because std::string keeps the '\0' that a C string would cut
// off.
const std::vector<Text> kTexts = {
    {R"({"type": "add\u0069n", "supportedOS": "\u0077indows"})", nullptr},
    {withX(R"("\" \\ \/ \b \f \n \r \t \u00e9 \ud83d\ude00 é 😀 \u0000")"), nullptr},
    {withX("[0, -0, 1.5, -12e+3, 4E-2, 10, true, false, null, {}, [], {\"a\": [{}]}]"), nullptr},
    {" \t\r\n" + withX("1") + " \t\r\n", nullptr},
    {withX(R"({"a": 1, "a": 2})"), nullptr},
    {"", "line 1, column 1: the text ends where a value should be"},
    {" \n ", "line 2, column 2: the text ends where a value should be"},
    {withX("1,"), "line 1, column 52: expected a member name in double quotes"},
    {withX("[1,]"), "line 1, column 53: expected a value"},
    {R"({'type': 'addin'})", "line 1, column 2: expected a member name in double quotes"},
    {withX("1") + " // a comment", "line 1, column 53: text after the value"},
    {withX("1") + "{}", "line 1, column 52: text after the value"},
    {R"({"type": "addin" "supportedOS": "windows"})", "line 1, column 18: expected ',' or '}'"},
    {R"({"type" "addin"})", "line 1, column 9: expected ':'"},
    {withX("01"), "line 1, column 51: expected ',' or '}'"},
    {withX("1."), "line 1, column 52: expected a digit after '.'"},
    {withX(".5"), "line 1, column 50: expected a value"},
    {withX("+1"), "line 1, column 50: expected a value"},
    {withX("-"), "line 1, column 51: expected a digit"},
    {withX("1e"), "line 1, column 52: expected a digit in the exponent"},
    {withX("TRUE"), "line 1, column 50: expected a value"},
    {withX("nul"), "line 1, column 50: expected a value"},
    {withX(R"("\x")"), "line 1, column 52: an unknown escape"},
    {withX(R"("\u12G4")"), "line 1, column 55: expected four hexadecimal digits after \\u"},
    {withX(R"("\ud83d")"), "line 1, column 57: a high surrogate without a low one after it"},
    {withX(R"("\ud83d\u0041")"), "line 1, column 63: a high surrogate without a low one after it"},
    {withX(R"("\ude00\ud83d")"), "line 1, column 57: a low surrogate without a high one before it"},
    {withX("\"a\tb\""), "line 1, column 52: a control character in a string"},
    {withX("\"a\nb\""), "line 1, column 52: a control character in a string"},
    {withX("\"\xC3\x28\""), "line 1, column 51: not UTF-8"},          // a lead byte without its follower
    {withX("\"\xC0\xAF\""), "line 1, column 51: not UTF-8"},          // an overlong "/"
    {withX("\"\xED\xA0\x80\""), "line 1, column 51: not UTF-8"},      // a surrogate in UTF-8
    {withX("\"\xF4\x90\x80\x80\""), "line 1, column 51: not UTF-8"},  // above U+10FFFF
    {withX("\"\xE2\x82"), "line 1, column 51: not UTF-8"},            // cut short
    {withX("\"abc"), "line 1, column 55: the string does not end"},
    {withX(std::string("1") + '\0'), "line 1, column 51: expected ',' or '}'"},
    {withX(std::string(100000, '[')), "line 1, column 306: nested too deeply"},
};

TEST_F(Manifest, TheJsonIsReadStrictly) {
  for (const auto& t : kTexts) {
    // Each case overwrites the same manifest file. The expected text reuses refused, the loader's
    // own format.
    writeFile(root.path() + "/Probe/Probe.manifest", t.json);
    std::string why;
    const bool accepted = fusionsim::readManifest(root.path() + "/Probe", nullptr, &why);
    // Only the first 100 characters go into a failure message, since the deepest case is 100000
    // characters long.
    const std::string shown = t.json.substr(0, 100);
    if (!t.error)
      EXPECT_TRUE(accepted) << shown << ": " << why;
    else
      EXPECT_EQ(why, refused(std::string("is not JSON (") + t.error + ")")) << shown;
  }
}

// What an escape stands for, as UTF-8.
TEST_F(Manifest, EscapesBecomeUtf8) {
  fusionsim::json::Value v;
  std::string error;
  ASSERT_TRUE(fusionsim::json::parse(R"(["\u00e9\u20AC\ud83d\ude00\u0000\/", "é€😀"])", &v, &error)) << error;
  ASSERT_EQ(v.items.size(), 2u);
  EXPECT_EQ(v.items[0].text, std::string("é€😀") + '\0' + "/");
  EXPECT_EQ(v.items[1].text, "é€😀");
}

// fusion-sim as a person or a script runs it.
std::string fusionSim() {
#if defined(_WIN32)
  return platform::executableDirectory() + "/fusion-sim.exe";
#else
  return platform::executableDirectory() + "/fusion-sim";
#endif
}

struct SimRun {
  int exitCode = -1;
  std::vector<std::string> lines;  // without the line ends
  // Compares whole lines, with their line ends already removed.
  bool shows(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
};

SimRun runFusionSim(const std::vector<std::string>& arguments) {
  // The child gets the services host in its environment, the same address the Tondrel fixture
  // uses.
  auto r = platform::runProcess(fusionSim(), arguments, {{"VRELOK_SERVICES_HOST", "services.test:8443"}}, "");
  EXPECT_TRUE(r) << "cannot start " << fusionSim();
  SimRun run;
  // If the process cannot start, the run keeps exit code -1 and no lines, so the checks that
  // follow fail too.
  if (!r) return run;
  run.exitCode = r->exitCode;
  std::string line;
  // Splits the output at \n and drops every \r, so Windows line ends read the same. Any text after
  // the last \n is not kept.
  for (char c : r->out) {
    if (c == '\n') {
      run.lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  return run;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  // Each line gets its \n back, so failure messages stay readable.
  for (const auto& l : lines) all += l + "\n";
  return all;
}

TEST(FusionSim, ARefusedAddinIsOneHostLineAndFailsTheRun) {
  TempFolder root;
  const std::string folder = probeCopy(root.path(), "Probe", R"({"type": "script", "supportedOS": "windows"})");
  const SimRun run = runFusionSim({"start", folder});
  // A refusal fails the whole run with exit code 1. The step is echoed after "> " and the refusal
  // appears as one indented host line.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.lines, (std::vector<std::string>{
                           "> start " + folder,
                           "  host: add-in " + folder + " refused: Probe.manifest does not say \"type\": \"addin\"",
                           "fusion-sim: a step failed"}));
}

TEST(FusionSim, StartupNeedsTheProfile) {
  const SimRun run = runFusionSim({"startup"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.shows("  error: 'startup' needs the user profile: fusion-sim --profile DIR ... startup"))
      << joined(run.lines);
}

// The host's start in a profile: the real add-ins, a Probe, one folder it
// refuses and one it leaves alone, loaded in the order of their names.
TEST(FusionSim, StartupRunsTheAddinsThatAskForIt) {
  TempFolder profile;
  // startup looks for add-ins at this path below the profile given with --profile.
  const std::string addins = profile.path() + "/AppData/Roaming/Autodesk/Autodesk Fusion 360/API/AddIns";
  fs::create_directories(fs::u8path(addins));
  for (const char* name : {"Vrelok", "Tondrel", "Probe"})
    fs::copy(fs::u8path(addinFolder(name)), fs::u8path(addins + "/" + name), fs::copy_options::recursive);
  // Broken asks to run on startup but is a script, so it is refused. Quiet is an add-in without
  // runOnStartup, so it is left unloaded. notes.txt is a file, not a folder, and produces no line.
  probeCopy(addins, "Broken", R"({"type": "script", "supportedOS": "windows", "runOnStartup": true})");
  probeCopy(addins, "Quiet", R"({"type": "addin", "supportedOS": "windows"})");
  writeFile(addins + "/notes.txt", "not an add-in");

  // After startup, the stop steps stop Vrelok and Tondrel; the run must still exit 0.
  const SimRun run = runFusionSim(
      {"--profile", profile.path(), "--cwd", profile.path(), "startup", "stop", "Vrelok", "stop", "Tondrel"});
  EXPECT_EQ(run.exitCode, 0) << joined(run.lines);
  std::vector<std::string> startup;
  // Only load, run-result and host lines are kept. Their order follows the folder names: Broken,
  // Probe, Quiet, Tondrel, Vrelok.
  for (const auto& l : run.lines)
    if (l.rfind("  loaded ", 0) == 0 || l.find(".run returned") != std::string::npos ||
        l.rfind("  host: add-in ", 0) == 0)
      startup.push_back(l);
  EXPECT_EQ(startup,
            (std::vector<std::string>{
                "  host: add-in " + addins + "/Broken refused: Broken.manifest does not say \"type\": \"addin\"",
                "  loaded Probe from " + addins + "/Probe",
                "  Probe.run returned true",
                "  host: add-in " + addins + "/Quiet left unloaded: its manifest does not say \"runOnStartup\": true",
                "  loaded Tondrel from " + addins + "/Tondrel",
                "  Tondrel.run returned true",
                "  loaded Vrelok from " + addins + "/Vrelok",
                "  Vrelok.run returned true",
            }))
      << joined(run.lines);
  // The Probe shows the context its run was given: the host's start.
  EXPECT_NE(joined(run.lines).find(R"(text "{\"startup\":true,\"debugging\":false}")"), std::string::npos)
      << joined(run.lines);
}

}  // namespace
