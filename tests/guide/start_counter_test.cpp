// The start counter beside the module, as the user meets it: the file's
// content, the buttons' images and the guide opening by itself.
#include <algorithm>
#include <ctime>
#include <filesystem>

#include "fusionsim/Simulator.h"
#include "platform.h"
#include "tondrel_fixture.h"

namespace fs = std::filesystem;

namespace {

// Drives the add-in's start counter file through the fixture, testing it as the user meets it.
// Each test prepares or removes the file and starts the host online. It then reads back the file,
// the resource folders of the two buttons, and how many palettes were added. A first start (no
// usable earlier count) must point both buttons at the LessTen image folders, and a palette added
// during an online start means the guide opened by itself. counterCases pairs a file as found with
// the file expected afterwards, so one loop covers parsing, line ends and overflow.
const char kGuideImages[] = "resources/Pruvodce";
const char kGuideFirstImages[] = "resources/Pruvodce/LessTen";
const char kShopImages[] = "resources/Eshop";
const char kShopFirstImages[] = "resources/Eshop/LessTen";

// Formats the local date as day.month.year with zero padding, e.g. 05.03.2024. The 32-byte buffer
// holds those ten characters with room to spare.
std::string today() {
  std::time_t now = std::time(nullptr);
  char text[32] = "";
  std::strftime(text, sizeof text, "%d.%m.%Y", std::localtime(&now));
  return text;
}

class TondrelStartCounter : public TondrelTest {
 protected:
  // A start of the host while it is online.
  void startOnline() {
    fusionsim::reportOnline(true);
    // The online report comes before run, so the add-in finds the host online from its start.
    ASSERT_TRUE(addin->run());
  }
  void expectImages(bool firstStart) const {
    // A first start is told apart only by the two buttons' resource folders: the LessTen
    // subfolders on a first start, the plain folders afterwards.
    EXPECT_EQ(resourcesOf("runTeachPalette"), firstStart ? kGuideFirstImages : kGuideImages);
    EXPECT_EQ(resourcesOf("openEshop"), firstStart ? kShopFirstImages : kShopImages);
  }
  // Counts the "palette added" effects recorded since the host's last reset; the tests read a
  // count of one as the guide having opened by itself.
  size_t palettesAdded() const { return effectsOf("palette added").size(); }
};

struct CounterCase {
  const char* what;
  std::string before;  // the file as the start finds it
  std::string after;   // and as it leaves it
  bool firstStartImages;
  bool guideOpens;  // by itself, the host being online
};

// Read from the cases, the rules are these. A count that does not parse, or that goes beyond
// 2147483647, counts as no earlier start and becomes 1. Leading blanks, a plus sign and trailing
// words are accepted, so "  +2 starty" becomes 3. The top value 2147483647 stays rather than
// wrapping, and lines after the count are kept. An empty file gets no date line at all. The guide
// opens exactly when the new count is 1 to 4.
std::vector<CounterCase> counterCases() {
  // The expected files use the module's line end, so on Windows a file read with \n is written
  // back with \r\n.
  const std::string e = kEol;
  return {
      {"three earlier starts", "05.03.2024\n3", "05.03.2024" + e + "4" + e, false, true},
      {"written with Windows line ends", "05.03.2024\r\n3\r\n", "05.03.2024" + e + "4" + e, false, true},
      {"four earlier starts", "05.03.2024\n4\n", "05.03.2024" + e + "5" + e, false, false},
      {"a date line only", "05.03.2024\n", "05.03.2024" + e + "1" + e, true, true},
      {"a count that is no number", "05.03.2024\nabc\n", "05.03.2024" + e + "1" + e, true, true},
      {"blanks, a sign and words", "05.03.2024\n  +2 starty\n", "05.03.2024" + e + "3" + e, false, true},
      {"a count beyond 32 bits", "05.03.2024\n2147483648\n", "05.03.2024" + e + "1" + e, true, true},
      {"the top of the range stays", "05.03.2024\n2147483647\n", "05.03.2024" + e + "2147483647" + e, false, false},
      {"later lines are kept", "05.03.2024\n1\npoznámka\n\nkonec",
       "05.03.2024" + e + "2" + e + "poznámka" + e + e + "konec" + e, false, true},
      {"an empty file", "", "1" + e, true, true},
  };
}

}  // namespace

TEST_F(TondrelStartCounter, TheFirstStartCreatesTheFile) {
  const std::string before = today();
  startOnline();
  const std::string after = today();
  const std::string content = counter();
  // The date is taken on both sides of the start, so a run crossing midnight still matches. A
  // newly created file ends with the count and no line end, unlike a rewritten one.
  EXPECT_TRUE(content == before + kEol + "1" || content == after + kEol + "1") << content;
  expectImages(true);
  EXPECT_EQ(palettesAdded(), 1u);
}

TEST_F(TondrelStartCounter, EachStartReadsAndAdvancesTheFile) {
  for (const CounterCase& c : counterCases()) {
    SCOPED_TRACE(c.what);
    // writeCounter writes the bytes in binary as given, so the \r\n case reaches the module
    // unchanged.
    writeCounter(c.before);
    // restartHost keeps the add-in folder, so the next start reads the file just written.
    restartHost();
    startOnline();
    EXPECT_EQ(counter(), c.after);
    expectImages(c.firstStartImages);
    EXPECT_EQ(palettesAdded(), c.guideOpens ? 1u : 0u);
  }
}

TEST_F(TondrelStartCounter, TheGuideOpensByItselfDuringTheFirstFourStarts) {
  // Six starts from no file: start 1 creates it with the first-start images, starts 1 to 4 open
  // the guide, and starts 5 and 6 do not.
  for (int start = 1; start <= 6; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    restartHost();
    startOnline();
    expectImages(start == 1);
    EXPECT_EQ(palettesAdded(), start <= 4 ? 1u : 0u);
  }
  const std::string content = counter();
  // Only the text from the first line end on is compared, because the date line depends on the
  // day. After six starts it reads the line end, 6, and a line end.
  EXPECT_EQ(content.substr(content.find(kEol)), std::string(kEol) + "6" + kEol);
}

TEST_F(TondrelStartCounter, AnUnreadableFileIsLeftAloneAndOpensNothing) {
  // A folder in the file's place cannot be read as a file, even by root.
  fs::create_directory(fs::u8path(counterFile()));
  // The module must neither replace nor fill the folder. It shows the first-start images but opens
  // no palette.
  startOnline();
  expectImages(true);
  EXPECT_EQ(palettesAdded(), 0u);
  // Going offline and back online must not open the guide later either.
  fusionsim::reportOnline(false);
  fusionsim::reportOnline(true);
  EXPECT_EQ(palettesAdded(), 0u);
  EXPECT_TRUE(fs::is_directory(fs::u8path(counterFile())));
  EXPECT_TRUE(fs::is_empty(fs::u8path(counterFile())));
}

// The file goes beside the module whatever the folders are called, and
// nothing else is left anywhere (no temporary file either).
TEST_F(TondrelStartCounter, TheFileIsBesideTheModuleAndAlone) {
  // A folder with non-ASCII letters and one whose name ends like a module file must both still get
  // the counter beside the module.
  const char* const folders[] = {"AddIns/Tondrel", "Doplňky/Tondrel", "x.dll.so/Tondrel"};
  for (const char* folder : folders) {
    SCOPED_TRACE(folder);
    installAt(folder);
    // The host is reset after installAt has loaded the module, so run starts on a fresh host.
    fusionsim::reset();
    ASSERT_TRUE(addin->run());
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::u8path(addinDir)))
      files.push_back(entry.path().filename().u8string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected = {std::string("Tondrel") + platform::moduleSuffix(), "Tondrel.manifest",
                                         "Tondrel_Info.txt"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
    // Each counter() call reads the file anew. A first start writes the count 1 with no line end
    // after it.
    EXPECT_EQ(counter().substr(counter().find(kEol)), std::string(kEol) + "1");
  }
  size_t everywhere = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::u8path(root.path())))
    everywhere += entry.is_regular_file() ? 1 : 0;
  // Each of the three folders holds its module, manifest and counter, so nine regular files under
  // the whole root means nothing else was written. The build folder from SetUp is a directory and
  // is not counted.
  EXPECT_EQ(everywhere, 9u) << "three modules, their manifests and counters, nothing else";
}
