// The guide palette with the learning portal's page, the links the page
// sends, and the shop button, as the host and the user see them.
#include <Core/CoreAll.h>
#include "fusionsim/Simulator.h"
#include "platform.h"
#include "tondrel_fixture.h"

namespace {

// Base address of the guide page. Each case appends its query, and the host is whatever kServices
// names.
const std::string kGuidePage = std::string("https://") + kServices + "/fusion360/learning.asp?";

class TondrelGuide : public TondrelTest {
 protected:
  void SetUp() override {
    TondrelTest::SetUp();
    // Past the first starts: the guide opens only through its button.
    writeCounter("05.03.2024\n9\n");
  }
  void pressGuide() { ASSERT_TRUE(fusionsim::press("runTeachPalette")); }
  // Takes the address out of each "palette added" effect. It starts 6 characters after the start
  // of ` url "`, which is that marker's length, and ends before `" size `. For example, `url "X"
  // size 300x400` gives X.
  std::vector<std::string> pagesAdded() const {
    std::vector<std::string> out;
    for (const auto& e : effectsOf("palette added")) {
      const size_t start = e.find(" url \"") + 6;
      out.push_back(e.substr(start, e.find("\" size ") - start));
    }
    return out;
  }
};

// One guide-page address case: the user language, an optional refused host call and the text
// command's answer.
struct AddressCase {
  int language;
  const char* fault;     // the host refuses this on the way to the language
  const char* hostText;  // the text command's answer; null: the host has none
  const char* query;
};

// Language 2 gives CSY, while 1 and 3 give ENG. An empty or absent answer leaves lic empty. The
// answer is percent-encoded: space, &, =, # and / become escapes, a non-ASCII letter becomes its
// UTF-8 bytes, and ~ stays as it is. When either preferences call is refused, the language falls
// back to ENG even for language 2.
const AddressCase kAddresses[] = {
    {3, "", "ABC-123", "lang=ENG&lic=ABC-123"},
    {2, "", "ABC-123", "lang=CSY&lic=ABC-123"},
    {1, "", "ABC-123", "lang=ENG&lic=ABC-123"},
    {2, "", "", "lang=CSY&lic="},
    {3, "", nullptr, "lang=ENG&lic="},
    {2, "", "a b&lang=ENG#x/č~", "lang=CSY&lic=a%20b%26lang%3DENG%23x%2F%C4%8D~"},
    {2, "Preferences.generalPreferences", "X", "lang=ENG&lic=X"},
    {2, "Application.preferences", "X", "lang=ENG&lic=X"},
};

}  // namespace

TEST_F(TondrelGuide, TheButtonOpensTheGuidePageInTheHostsLanguage) {
  for (const AddressCase& c : kAddresses) {
    SCOPED_TRACE(c.query);
    // Each case starts from a fresh host, so earlier palettes and text-command answers do not
    // carry over.
    restartHost();
    setUserLanguage(c.language);
    if (c.hostText) fusionsim::setTextCommandResult("Debug.EntitlementString", c.hostText);
    if (*c.fault) fusionsim::fail(c.fault);
    ASSERT_TRUE(addin->run());
    pressGuide();
    const std::string page = kGuidePage + c.query;
    EXPECT_EQ(effectsOf("palette added"),
              std::vector<std::string>{"palette added: teachPalete title \"Tondrel\" url \"" + page +
                                       "\" size 300x400 close-button resizable new-browser"});
    EXPECT_EQ(effectsOf("palette docked"), std::vector<std::string>{"palette docked: teachPalete state 4"});
    EXPECT_TRUE(guideShown());
  }
}

// An empty VRELOK_SERVICES_HOST makes serviceHost fall through to the hosts set at build time. The
// test expects them as LEARNING_HOST and SHOP_HOST.
TEST_F(TondrelGuide, WithoutTheStandInTheBuiltInHostsAreUsed) {
  platform::setEnvironment("VRELOK_SERVICES_HOST", "");
  ASSERT_TRUE(addin->run());
  pressGuide();
  ASSERT_TRUE(fusionsim::press("openEshop"));
  EXPECT_EQ(pagesAdded(), std::vector<std::string>{"https://" LEARNING_HOST "/fusion360/learning.asp?lang=ENG&lic="});
  EXPECT_EQ(shellOpens(), std::vector<std::string>{"https://" SHOP_HOST});
}

// The second press reuses the closed palette. Its address keeps the first language and answer even
// though both have changed, and only one palette is ever added.
TEST_F(TondrelGuide, ASecondPressShowsTheSamePaletteAgain) {
  fusionsim::setTextCommandResult("Debug.EntitlementString", "FIRST");
  ASSERT_TRUE(addin->run());
  pressGuide();
  closeGuide();
  ASSERT_FALSE(guideShown());

  setUserLanguage(2);
  fusionsim::setTextCommandResult("Debug.EntitlementString", "SECOND");
  pressGuide();
  EXPECT_TRUE(guideShown());
  const std::string firstPage = kGuidePage + "lang=ENG&lic=FIRST";
  EXPECT_EQ(pagesAdded(), std::vector<std::string>{firstPage});
  EXPECT_EQ(effectsOf("palette shown").back(), "palette shown: teachPalete url \"" + firstPage + "\"");

  // Its page's messages still reach one handler, once.
  ASSERT_TRUE(fusionsim::sendHtml("teachPalete", "open", "\"https://example.cz/kurz\""));
  EXPECT_EQ(shellOpens(), std::vector<std::string>{"https://example.cz/kurz"});
}

// A link message's data, and the address the shell should receive.
struct LinkCase {
  const char* data;
  const char* opened;  // null: nothing is opened
};

// Only http and https addresses with a host after "//" and no spaces are opened. Scheme case is
// kept, and one wrapping character on each side is removed, even a multibyte one. Empty data,
// local and network paths, other schemes, a missing "//" or host, and trailing extra arguments
// open nothing.
const LinkCase kLinks[] = {
    {"\"https://example.cz/kurzy?id=5&lang=CSY\"", "https://example.cz/kurzy?id=5&lang=CSY"},
    {"\"http://example.cz/\"", "http://example.cz/"},
    {"[HTTPS://Example.cz/Navod]", "HTTPS://Example.cz/Navod"},
    {"«https://example.cz/průvodce»", "https://example.cz/průvodce"},
    {"\"\"", nullptr},
    {"\"", nullptr},
    {"", nullptr},
    {"\"C:\\Windows\\System32\\calc.exe\"", nullptr},
    {"\"\\\\server\\share\\setup.exe\"", nullptr},
    {"\"file:///C:/Windows/win.ini\"", nullptr},
    {"\"javascript:alert(1)\"", nullptr},
    {"\"mailto:info@example.cz\"", nullptr},
    {"\"ftp://example.cz/a\"", nullptr},
    {"\"https:example.cz\"", nullptr},
    {"\"https://\"", nullptr},
    {"\"https:///etc/passwd\"", nullptr},
    {"\"https://example.cz/a b\"", nullptr},
    {"\"https://example.cz/\" --new-window \"file:///C:/x\"", nullptr},
};

// The three ways the palette comes up, each with the handler it gets.
enum class Opener { Run, OnlineReport, GuideButton };

// The palette can come from run (online at start, early start), from an online report after run,
// or from the guide button. Each way must apply the same link rule.
TEST_F(TondrelGuide, ThePageOpensOnlyWebAddressesInTheBrowser) {
  for (Opener opener : {Opener::Run, Opener::OnlineReport, Opener::GuideButton}) {
    SCOPED_TRACE(static_cast<int>(opener));
    // A second line of 1 is within the first starts, so the guide opens by itself; 9 is past them,
    // so only the button opens it.
    writeCounter(opener == Opener::GuideButton ? "05.03.2024\n9\n" : "05.03.2024\n1\n");
    restartHost();
    if (opener == Opener::Run) fusionsim::reportOnline(true);
    ASSERT_TRUE(addin->run());
    if (opener == Opener::OnlineReport) fusionsim::reportOnline(true);
    if (opener == Opener::GuideButton) pressGuide();
    ASSERT_TRUE(guideShown());

    for (const LinkCase& link : kLinks) {
      SCOPED_TRACE(link.data);
      // Clears the effects for each link, so that shellOpens shows only what this link caused.
      fusionsim::clearEffects();
      ASSERT_TRUE(fusionsim::sendHtml("teachPalete", "openLink", link.data));
      const std::vector<std::string> expected =
          link.opened ? std::vector<std::string>{link.opened} : std::vector<std::string>{};
      EXPECT_EQ(shellOpens(), expected);
    }
  }
}

// Even a message with an empty action name sends the link to the shell.
TEST_F(TondrelGuide, AnOpenedLinkGoesToTheShellAsANormalWindow) {
  ASSERT_TRUE(addin->run());
  pressGuide();
  ASSERT_TRUE(fusionsim::sendHtml("teachPalete", "", "\"https://example.cz/\""));
  EXPECT_EQ(effectsOf("shell open"),
            std::vector<std::string>{"shell open: verb \"open\" file \"https://example.cz/\" show 1"});
}

// Each press opens the shop in the shell again, and no palette is involved.
TEST_F(TondrelGuide, TheShopButtonOpensTheShopEveryTime) {
  ASSERT_TRUE(addin->run());
  ASSERT_TRUE(fusionsim::press("openEshop"));
  ASSERT_TRUE(fusionsim::press("openEshop"));
  const std::string shop = std::string("https://") + kServices;
  EXPECT_EQ(shellOpens(), (std::vector<std::string>{shop, shop}));
  EXPECT_TRUE(effectsOf("palette added").empty());
}
