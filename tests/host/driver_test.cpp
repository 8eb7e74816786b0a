// The driver loads an add-in as the host does and shows what it does.
#include "addin_fixture.h"
#include "fusionsim/Simulator.h"

namespace {
// Loads the Probe add-in through AddinTest and checks what the simulated host records of it. A
// shell open is kept as an effect rather than carried out, and run receives the host's context
// text. An exception thrown from stop is counted, reported under the entry point's name and turned
// into false.
class Driver : public AddinTest {
 protected:
  Driver() : AddinTest("Probe") {}
};
}  // namespace

TEST_F(Driver, ShellOpensAreRecordedNotCarriedOut) {
  ASSERT_TRUE(addin->run());
  auto opens = effectsOf("shell open");
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0], "shell open: verb \"open\" file \"https://example.invalid/guide?lang=CSY&lic=ž\" show 1");
}

TEST_F(Driver, RunGetsTheHostsContextText) {
  ASSERT_TRUE(addin->run());
  auto texts = messageTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "{\\\"startup\\\":true,\\\"debugging\\\":false}");
}

TEST_F(Driver, AnExceptionFromAnEntryPointIsReportedAndCountsAsFalse) {
  EXPECT_FALSE(addin->stop());
  EXPECT_EQ(fusionsim::escapedExceptionCount(), 1);
  EXPECT_EQ(effectsOf("exception escaped from Probe.stop"),
            std::vector<std::string>{"exception escaped from Probe.stop: the probe refuses to stop"});
}
