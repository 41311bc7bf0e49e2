/*
 * Launches the game on a data folder that outlives it, to check what survives a restart and how
 * ads react to leaving and returning. InstalledGame owns the folder and Launch points a fresh
 * harness at it, so preferences and events from one launch are there for the next. kReturn
 * imitates leaving the game and coming back; the app-open test mixes it with waits, a watched
 * video and a moved clock. An earlier harness has to be destroyed before the next launch, which
 * the inner scopes take care of.
 */
#include <algorithm>
#include <fstream>

#include "engine/Application.hpp"
#include "engine/LocalClock.hpp"
#include "tests/scenes/GameHarness.hpp"
#include "tests/support/TempDir.hpp"

// The whole game through the headless runner, launched more than once on one data folder: app-open
// ads at launch and on returns to the game, the shop's locks opened by a watched video, and the
// in-game billboard around a hard level.
namespace {

using engine::Json;

class InstalledGame : public ::testing::Test {
 protected:
  void TearDown() override { engine::SystemInfo::ClearMemoryOverride(); }
  // One launch of the game on this installation's data folder, on a machine with `memoryMb`.
  std::unique_ptr<GameHarness> Launch(int memoryMb = 4096, int scene = 1) {
    auto h = std::make_unique<GameHarness>(scene, std::filesystem::path{},
                                           [this, memoryMb](oneline::GameConfig& c, const std::filesystem::path&) {
                                             // Replaces the harness's own folder with the
                                             // fixture's, which is what makes a second Launch a
                                             // restart and not a new installation.
                                             c.dataDir = installation.path;
                                             c.memoryMb = memoryMb;
                                           });
    EXPECT_TRUE(h->game);
    return h;
  }
  static Json Ads(GameHarness& h) { return h.State()["ads"]; }
  static bool OnScreen(GameHarness& h, const std::string& what) {
    Json on = Ads(h)["onScreen"];
    return std::find(on.begin(), on.end(), what) != on.end();
  }
  static Json Lock(GameHarness& h, const std::string& name) {
    Json locks = Ads(h)["locks"];
    for (auto& l : locks)
      if (l["name"] == name) return l;
    // An unknown name gives null, on which get<bool>() throws, so a misspelt lock fails the test
    // instead of passing as open.
    return nullptr;
  }
  size_t Events(const std::string& sdkName, const std::string& event) const {
    size_t n = 0;
    std::ifstream in(installation.path / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = Json::parse(line);
      n += j["sdk"] == sdkName && j["event"] == event;
    }
    return n;
  }

  testsupport::TempDir installation{"installed"};
};

// The two frames after the pause ends give the game time to show or hide its ads before a test
// looks.
constexpr const char* kReturn = R"([{"pause": true}, {"pause": false}, {"frames": 2}])";

TEST_F(InstalledGame, AppOpenAdsAtTheSecondLaunchAndOnReturnsButNotAfterAVideoOrOnceStale) {
  {
    auto first = Launch();
    // 5.2 s of running is past the point, at most 4.6 s, by which the second launch below shows
    // its ad, so the absence here is not a matter of looking too soon.
    ASSERT_EQ(first->Run(R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"wait": 5}])"), "");
    EXPECT_EQ(first->Pref("firstTimeAppOpen"), 1);
    EXPECT_FALSE(first->Active("AppOpenAd")) << "none at the first launch";
    EXPECT_TRUE(Ads(*first)["appOpen"]["loaded"].get<bool>());
    ASSERT_TRUE(OnScreen(*first, "banner:Test Exchange"));
    ASSERT_TRUE(Ads(*first)["inGame"]["shown"].get<bool>());

    ASSERT_EQ(first->Run(kReturn), "");
    EXPECT_TRUE(first->Active("AppOpenAd")) << "the first return shows it";
    EXPECT_TRUE(OnScreen(*first, "appOpen:Test Direct Ads"));
    EXPECT_FALSE(OnScreen(*first, "banner:Test Exchange"));
    EXPECT_FALSE(Ads(*first)["inGame"]["shown"].get<bool>());
    ASSERT_EQ(first->Run(R"([{"ad": "close"}, {"wait": 0.2}])"), "");
    EXPECT_TRUE(OnScreen(*first, "banner:Test Exchange"));
    EXPECT_TRUE(Ads(*first)["inGame"]["shown"].get<bool>());
  }

  auto second = Launch();
  // 4.4 s without an ad and 4.6 s with one pin the launch ad to that gap of 0.2 s.
  ASSERT_EQ(second->Run(R"([{"wait": 4.4}])"), "");
  EXPECT_FALSE(second->Active("AppOpenAd"));
  ASSERT_EQ(second->Run(R"([{"wait": 0.2}])"), "");
  EXPECT_TRUE(second->Active("AppOpenAd")) << "a later launch shows it";
  EXPECT_TRUE(Ads(*second)["appOpen"]["isShowingAd"].get<bool>());
  ASSERT_EQ(second->Run(R"([{"ad": "close"}, {"wait": 1}])"), "");

  // A watched video: its return uses up the turn, the next return shows one.
  ASSERT_EQ(second->Run(R"([{"press": "HintButton"}, {"ad": "watch"}, {"wait": 0.5}])"), "");
  // Two returns tell a skipped turn from a lasting block: after the first isPausedDuetoAd is clear
  // and no ad is up, and the second shows one.
  ASSERT_EQ(second->Run(kReturn), "");
  EXPECT_FALSE(second->Active("AppOpenAd"));
  EXPECT_FALSE(Ads(*second)["direct"]["isPausedDuetoAd"].get<bool>());
  ASSERT_EQ(second->Run(kReturn), "");
  EXPECT_TRUE(second->Active("AppOpenAd"));
  ASSERT_EQ(second->Run(R"([{"ad": "close"}, {"wait": 1}])"), "");

  // Four hours and a minute later on the device's clock, with no frame run: held, not shown.
  const Json framesBefore = second->State()["frames"];
  const auto clockBefore = engine::LocalTime::Now();
  ASSERT_EQ(second->Run(R"([{"advanceClock": 14460}])"), "");
  EXPECT_EQ(second->State()["frames"], framesBefore) << "no frame runs";
  // At least, not exactly, because the clock may also run on between the two readings. 14460 is 4
  // * 3600 + 60.
  EXPECT_GE(engine::LocalTime::Now() - clockBefore, std::chrono::seconds(14460));
  Json appOpen = Ads(*second)["appOpen"];
  EXPECT_TRUE(appOpen["loaded"].get<bool>());
  // loaded and usable are separate: a stale ad is kept but must not be shown, and the return below
  // does not drop it either.
  EXPECT_FALSE(appOpen["usable"].get<bool>());
  EXPECT_EQ(appOpen["clockAdvanced"], 14460.0);
  ASSERT_EQ(second->Run(kReturn), "");
  EXPECT_FALSE(second->Active("AppOpenAd"));
  EXPECT_TRUE(Ads(*second)["appOpen"]["loaded"].get<bool>()) << "still held";
}

TEST_F(InstalledGame, AShopLockOpensByAWatchedVideoAndStaysOpenAfterARestart) {
  const char* openShop = R"([{"press": "ShopButton"}, {"wait": 0.6}])";
  {
    auto h = Launch();
    ASSERT_EQ(h->Run(R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"wait": 2}])"), "");
    ASSERT_EQ(h->Run(openShop), "");
    ASSERT_TRUE(Lock(*h, "LockLineSkin4")["active"].get<bool>());
    // The lock covers the item: a tap asks for a video instead of choosing the skin.
    ASSERT_EQ(h->Run(R"([{"press": "LockLineSkin7"}, {"wait": 1}, {"ad": "close"}, {"wait": 0.5}])"), "");
    EXPECT_TRUE(Lock(*h, "LockLineSkin7")["active"].get<bool>()) << "closed early: still locked";
    EXPECT_EQ(h->Pref("LockLineSkin7"), -999);
    EXPECT_EQ(h->Pref("LineColorShop"), -999);

    ASSERT_EQ(h->Run(R"([{"press": "LockLineSkin4"}, {"ad": "watch"}, {"wait": 0.3}])"), "");
    EXPECT_EQ(h->Pref("LockLineSkin4"), 1);
    EXPECT_FALSE(h->Active("LockLineSkin4"));
    // Compares the whole entry, so a changed or extra field fails as well.
    EXPECT_EQ(Lock(*h, "LockLineSkin4"), (Json{{"active", false}, {"name", "LockLineSkin4"}, {"unlocked", true}}));
    // Two videos were opened, but the one closed early must not count.
    EXPECT_EQ(Events("app_metrics", "Rewarded"), 1u);
    ASSERT_EQ(h->Run(R"([{"press": "LineSkin4"}])"), "");
    EXPECT_EQ(h->Pref("LineColorShop"), 4) << "the unlocked skin can be chosen";
  }
  auto again = Launch();
  ASSERT_EQ(again->Run(R"([{"wait": 0.5}])"), "");
  ASSERT_EQ(again->Run(openShop), "");
  EXPECT_FALSE(Lock(*again, "LockLineSkin4")["active"].get<bool>()) << "unlocked for good";
  EXPECT_TRUE(Lock(*again, "LockLineSkin7")["active"].get<bool>());
  EXPECT_TRUE(Lock(*again, "LockPencil3")["active"].get<bool>());
}

TEST_F(InstalledGame, WithoutDirectAdsTheLocksHideAndEveryItemCanBeChosen) {
  // 1024 MB is below the 1500 MB at which the direct network still serves videos in the reward
  // table of AdsGameTest.cpp.
  auto h = Launch(1024);
  ASSERT_EQ(h->Run(R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"press": "ShopButton"}, {"wait": 0.6},
                       {"press": "LineSkin7"}])"),
            "");
  EXPECT_EQ(h->Pref("LineColorShop"), 7);
  for (const char* name : {"LockLineSkin4", "LockLineSkin7", "LockLineSkin8"})
    EXPECT_FALSE(Lock(*h, name)["active"].get<bool>()) << name;
}

TEST_F(InstalledGame, TheBillboardHidesForAHardIntroAndCountsImpressionsWhileShown) {
  // Scene 1 is started by Init below and not here, because the level preference has to be in place
  // before it loads.
  auto h = Launch(4096, -1);
  // The stored level counts from 0, so 17 is the eighteenth level.
  engine::Prefs::SetInt("OneLineLevel", 17);  // the first hard level of the catalogue
  h->host.Init(1);
  ASSERT_EQ(h->Run(R"([{"wait": 0.5}])"), "");
  ASSERT_TRUE(h->Active("HardLevelAnimation"));
  EXPECT_FALSE(Ads(*h)["inGame"]["shown"].get<bool>());
  ASSERT_EQ(h->Run(R"([{"wait": 3}])"), "");
  EXPECT_FALSE(h->Active("HardLevelAnimation"));
  EXPECT_TRUE(Ads(*h)["inGame"]["shown"].get<bool>()) << "back once the intro ends";
  EXPECT_TRUE(Ads(*h)["inGame"]["visible"].get<bool>());

  // One impression per 10 s on screen: the intro's 3 s do not count.
  ASSERT_EQ(h->Run(R"([{"wait": 9.4}])"), "");
  // By now 0.5 + 3 + 9.4 = 12.9 s have passed; less about 3 s of intro, that is 9.9 s on screen,
  // just under 10. The next 0.4 s bring it to 10.3 and the first impression.
  EXPECT_EQ(Ads(*h)["inGame"]["impressions"], 0);
  ASSERT_EQ(h->Run(R"([{"wait": 0.4}])"), "");
  EXPECT_EQ(Ads(*h)["inGame"]["impressions"], 1);
  Json log = h->State()["log"];
  // Exactly one line: hiding the billboard and showing it again must not log the placement twice.
  EXPECT_EQ(std::count(log.begin(), log.end(), "  placementId: oneline-test/ingame/billboard"), 1);
}

}  // namespace
