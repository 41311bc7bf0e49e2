/*
 * Presses Escape in different situations and compares which panels are showing before and after. A
 * table covers the ordinary dialogs: each row brings the game into a state, and one shared test
 * checks the panels that should open, close or stay. Separate tests cover what must not react: the
 * consent form, an ad still in its locked seconds, and F11 when there is no window.
 */
#include <string>
#include <vector>

#include "sdk/AdStage.hpp"
#include "tests/scenes/GameHarness.hpp"

// Escape (and the browser's back gesture, which calls the same) answers the top-most dialog by its
// close control; the consent form and a locked ad are left alone; with nothing open the settings open.
namespace {

// A panel belongs in one of the three lists only if its state matters to the case; an empty list
// checks nothing.
struct EscapeCase {
  const char* name;
  const char* setup;                // script steps before the key
  std::vector<const char*> opens;   // hidden before Escape, shown after it
  std::vector<const char*> closes;  // shown before, hidden after
  std::vector<const char*> stays;   // shown before and after
};

// The how-to-play row clears its preference and reloads, since the shared start has marked the
// panel as shown. The last row stacks two panels, to prove that one press closes one of them.
const EscapeCase kCases[] = {
    {"NothingOpenOpensTheSettings", R"([{"wait": 0.3}])", {"SettingsPanel"}, {}, {}},
    {"TheSettingsClose", R"([{"wait": 0.3}, {"press": "SettingsButton"}, {"wait": 0.4}])", {}, {"SettingsPanel"}, {}},
    {"HowToPlayCloses",
     R"([{"prefs": {"FirstTimeTutorial": 0}}, {"press": "ReplayButton"}, {"wait": 0.4}])",
     {},
     {"HowToPlayPanel"},
     {}},
    {"TheShopCloses", R"([{"wait": 0.3}, {"press": "ShopButton"}, {"wait": 0.6}])", {}, {"ShopPanel"}, {}},
    {"OnlyTheResetConfirmationClosesOverTheSettings",
     R"([{"wait": 0.3}, {"press": "SettingsButton"}, {"wait": 0.4}, {"press": "ResetProgressButton"}, {"wait": 0.4}])",
     {},
     {"ResetConfirmPanel"},
     {"SettingsPanel"}},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of EscapeCase;
// failures then show the case's name instead of its raw bytes.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeKey : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeKey, ClosesTheTopMostDialog) {
  const EscapeCase& c = GetParam();
  GameHarness h;
  ASSERT_TRUE(h.game);
  // Reloads with the how-to-play panel marked as shown, so that each setup starts from a bare play
  // scene.
  ASSERT_EQ(h.Run(R"([{"prefs": {"FirstTimeTutorial": 1}}, {"wait": 0.2}, {"press": "ReplayButton"}])"), "");
  ASSERT_EQ(h.Run(c.setup), "");
  // These are ASSERTs because a panel already in its final state would let the checks after the
  // key pass without Escape doing anything.
  for (const char* name : c.opens) ASSERT_FALSE(h.Active(name)) << name;
  for (const char* name : c.closes) ASSERT_TRUE(h.Active(name)) << name;
  for (const char* name : c.stays) ASSERT_TRUE(h.Active(name)) << name;
  ASSERT_EQ(h.Run(R"([{"key": "Escape"}, {"wait": 0.7}])"), "");
  for (const char* name : c.opens) EXPECT_TRUE(h.Active(name)) << name << " opened";
  for (const char* name : c.closes) EXPECT_FALSE(h.Active(name)) << name << " closed";
  for (const char* name : c.stays) EXPECT_TRUE(h.Active(name)) << name << " still open";
}

INSTANTIATE_TEST_SUITE_P(Cases, EscapeKey, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EscapeCase>& i) { return std::string(i.param.name); });

TEST(EscapeKeyLeavesAlone, TheConsentFormWhichOnlyItsOwnButtonsAnswer) {
  GameHarness h(1, {}, GameHarness::Consent(std::nullopt));
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"wait": 1.0}])"), "");
  ASSERT_TRUE(h.Active("ConsentDialog"));
  // The second press shows that the first has not quietly changed what the key would answer.
  for (int press = 1; press <= 2; ++press) {
    ASSERT_EQ(h.Run(R"([{"key": "Escape"}, {"wait": 0.5}])"), "");
    EXPECT_TRUE(h.Active("ConsentDialog")) << "not answered, press " << press;
    EXPECT_FALSE(h.Active("SettingsPanel")) << "nor the settings opened under it, press " << press;
  }
}

TEST(EscapeKeyLeavesAlone, AnInterstitialUntilItsCloseControlWorks) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"prefs": {"FirstTimeTutorial": 1}}, {"wait": 0.3}])"), "");
  sdk::AdStage::FullScreen ad;
  ad.network = "test";
  // The ad is put on the stage directly, so the test does not depend on when the game would show
  // one.
  ASSERT_TRUE(sdk::AdStage::Get().ShowFullScreen(ad));
  ASSERT_EQ(h.Run(R"([{"wait": 0.5}, {"key": "Escape"}, {"frames": 2}])"), "");
  EXPECT_TRUE(sdk::AdStage::FullScreenShowing()) << "locked for its first seconds";
  EXPECT_FALSE(h.Active("SettingsPanel"));
  // About two and a half seconds after the ad appeared, the same key that was ignored at half a
  // second closes it.
  ASSERT_EQ(h.Run(R"([{"wait": 2.0}, {"key": "Escape"}, {"frames": 2}])"), "");
  EXPECT_FALSE(sdk::AdStage::FullScreenShowing()) << "closed once its close control works";
  // The press that closes the ad is used up by it and must not open the settings as well.
  EXPECT_FALSE(h.Active("SettingsPanel"));
}

TEST(EscapeKeyLeavesAlone, F11WithoutAWindow) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  // Empties the log record first, so the message found below can only come from this key press.
  engine::Debug::ClearRecord();
  ASSERT_EQ(h.Run(R"([{"wait": 0.3}, {"key": "F11"}])"), "");
  EXPECT_TRUE(engine::Debug::Contains("headless: F11 has no window to make full-screen"));
  EXPECT_FALSE(h.Active("SettingsPanel"));
}

}  // namespace
