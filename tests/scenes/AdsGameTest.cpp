/*
 * Plays the game with its test ad networks and checks what the ads change: granted hints and
 * skips, panels, preferences and logged events. WithAds prepares the settings file and the memory
 * size, Start runs the game past the first panel until the networks have had time to load, and the
 * tests then send scripted presses, strokes and ad actions. Results are read from the harness
 * state and from events.jsonl in the data folder, which Events filters by service and event name.
 * The memory size is an override outside the harness, so the fixture clears it after each test.
 */
#include <fstream>

#include "ads/AdsManager.hpp"
#include "board/OneLineHint.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/Application.hpp"
#include "flow/OneLineManager.hpp"
#include "sdk/ads_mediation/MediationAds.hpp"
#include "tests/scenes/GameHarness.hpp"

using namespace game;

// The whole game through the headless runner, with its ads: hint and skip by a watched video,
// interstitials paced after completions, the revenue lines.
namespace {

std::string HintStroke(const LevelFile& level) {
  engine::Json pts = engine::Json::array();
  // Falls back to the spline when the hint has no plain points, so either kind of level gives a
  // stroke.
  const auto& route = level.hint->points.empty() ? level.hint->spline : level.hint->points;
  for (auto p : route) pts.push_back({p.x, p.y});
  return engine::Json{{"stroke", pts}, {"spacing", 0.1}}.dump();
}

// Keeps the order of the file, so back() is the latest event. A file that does not exist gives an
// empty list, because getline fails at once; a check that expects no event passes in that case
// too.
std::vector<engine::Json> Events(const std::filesystem::path& dataDir, const std::string& sdkName,
                                 const std::string& event) {
  std::vector<engine::Json> out;
  std::ifstream in(dataDir / "events.jsonl");
  for (std::string line; std::getline(in, line);) {
    auto j = engine::Json::parse(line);
    if (j["sdk"] == sdkName && j["event"] == event) out.push_back(j);
  }
  return out;
}

// A harness whose ads come from `adsJson` (the --ads file), and whose machine has `memoryMb` (by
// default plenty: without a platform the machine's memory reads 0 MB, which switches both networks off).
GameHarness::Configure WithAds(std::string adsJson, std::optional<int> memoryMb = 4096) {
  // Captures by value, because the function runs after WithAds has returned. An empty adsJson
  // leaves c.ads as it was, so no ads file is written, and an empty memoryMb leaves the configured
  // size alone.
  return [adsJson, memoryMb](oneline::GameConfig& c, const std::filesystem::path& dir) {
    if (!adsJson.empty()) {
      c.ads = dir / "ads.json";
      std::ofstream(c.ads) << adsJson;
    }
    if (memoryMb) c.memoryMb = memoryMb;
  };
}

class AdsGame : public ::testing::Test {
 protected:
  void TearDown() override { engine::SystemInfo::ClearMemoryOverride(); }
  // Past the how-to-play panel, with both networks loaded.
  std::unique_ptr<GameHarness> Start(GameHarness::Configure configure = WithAds("")) {
    auto h = std::make_unique<GameHarness>(1, std::filesystem::path{}, std::move(configure));
    // EXPECT instead of ASSERT, because the fatal form cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(h->game);
    // By default a network needs 1 s to start and 0.5 s to load, 1.5 s in total; the 2.0 s wait
    // leaves room for both.
    EXPECT_EQ(h->Run(R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"wait": 2.0}])"), "");
    return h;
  }
  static engine::Json Ads(GameHarness& h) { return h.State()["ads"]; }
  static bool HintShowing() {
    OneLineLevel* level = OneLineManager::inst ? OneLineManager::inst->level.get() : nullptr;
    return level && level->hint && level->hint->gameObject()->activeSelf();
  }
};

// memoryMb decides which network serves the video: the rows expect Test Exchange at 4096 MB and
// Test Direct Ads at 2060 and 1500 MB.
struct RewardCase {
  const char* name;
  const char* button;
  std::optional<int> memoryMb;
  const char* network;
};

class RewardByVideo : public AdsGame, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardByVideo, AWatchedVideoGrantsItAndAClosedOneDoesNot) {
  const RewardCase& c = GetParam();
  auto h = Start(WithAds("", c.memoryMb));
  ASSERT_EQ(h->Run(std::string(R"([{"press": ")") + c.button + R"("}, {"wait": 0.1}])"), "");
  auto ads = Ads(*h);
  ASSERT_EQ(ads["onScreen"][0], std::string("rewarded:") + c.network) << ads.dump();
  EXPECT_TRUE(ads["rewardPending"].get<bool>());

  // Closed early: nothing granted, and the button works again.
  ASSERT_EQ(h->Run(R"([{"wait": 2}, {"ad": "close"}, {"wait": 1.0}])"), "");
  EXPECT_FALSE(HintShowing());
  EXPECT_EQ(h->State()["levelText"], "Level 1");
  EXPECT_TRUE(Events(h->dataDir(), "game_analytics", "design").empty());
  ASSERT_EQ(h->Run(std::string(R"([{"press": ")") + c.button + R"("}, {"wait": 0.1}])"), "");
  ASSERT_EQ(Ads(*h)["onScreen"][0], std::string("rewarded:") + c.network) << "the control works again";

  // While the video shows, the board behind gets no touches.
  const LevelFile& first = *h->game->levels()[0].figure;
  // This stroke follows the whole hint route and would complete the level if it reached the board,
  // so an empty trace shows that the video kept it away.
  ASSERT_EQ(h->Run("[" + HintStroke(first) + "]"), "");
  EXPECT_FALSE(h->State()["figure"]["allCompleted"].get<bool>());
  EXPECT_EQ(h->State()["figure"]["traced"], engine::Json::array());

  ASSERT_EQ(h->Run(R"([{"ad": "watch"}, {"wait": 0.3}])"), "");
  auto design = Events(h->dataDir(), "game_analytics", "design");
  // Two videos were opened but one was watched to the end, so there must be exactly one reward
  // event.
  ASSERT_EQ(design.size(), 1u);
  if (std::string(c.button) == "HintButton") {
    EXPECT_EQ(design[0]["params"]["eventId"], "LevelReward:LevelHint:1");
    EXPECT_TRUE(HintShowing());
    EXPECT_EQ(h->State()["levelText"], "Level 1");
  } else {
    EXPECT_EQ(design[0]["params"]["eventId"], "LevelReward:LevelSkip:1");
    EXPECT_EQ(h->State()["levelText"], "Level 2");
    // The stored level counts from 0 and the text from 1, so 1 here goes with "Level 2".
    EXPECT_EQ(h->Pref("OneLineLevel"), 1);
    auto complete = Events(h->dataDir(), "game_analytics", "progression");
    EXPECT_EQ(complete.back()["params"]["progression01"], "Level 2") << "the next level started";
  }
  EXPECT_TRUE(Ads(*h)["onScreen"].dump().find("rewarded") == std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, RewardByVideo,
                         ::testing::Values(RewardCase{"HintByMediation", "HintButton", 4096, "Test Exchange"},
                                           RewardCase{"SkipByMediation", "SkipButton", 4096, "Test Exchange"},
                                           RewardCase{"HintByDirectAt2060Mb", "HintButton", 2060, "Test Direct Ads"},
                                           RewardCase{"SkipByDirectAt1500Mb", "SkipButton", 1500, "Test Direct Ads"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsGame, NoVideoAvailableShowsNothingAndStartsALoad) {
  // The word "no" and false both mean no fill, so the two networks are emptied by different
  // spellings.
  auto h = Start(WithAds(R"({"mediation": {"rewarded": {"fill": "no"}}, "direct": {"rewarded": {"fill": false}}})"));
  // LoadRequests is a static list that already holds the loads made during Start, so the count is
  // compared with its value before the press.
  const size_t loads = sdk::MediationAds::LoadRequests().size();
  ASSERT_EQ(h->Run(R"([{"press": "HintButton"}, {"wait": 6}])"), "");
  EXPECT_EQ(Ads(*h)["onScreen"].dump().find("rewarded"), std::string::npos);
  EXPECT_GT(sdk::MediationAds::LoadRequests().size(), loads);
  EXPECT_FALSE(HintShowing());
  EXPECT_NE(h->Run(R"([{"ad": "watch"}])").find("no full-screen ad is showing"), std::string::npos);
}

// Hint or skip with no video to show: a short note says so, then goes by itself; with a video, none.
TEST_F(AdsGame, NoVideoAvailableSaysSoForAMoment) {
  auto h = Start(WithAds(R"({"mediation": {"rewarded": {"fill": "no"}}, "direct": {"rewarded": {"fill": false}}})"));
  for (const char* button : {"HintButton", "SkipButton"}) {
    EXPECT_FALSE(h->Active("Toast"));
    ASSERT_EQ(h->Run(std::string(R"([{"press": ")") + button + R"("}])"), "");
    ASSERT_TRUE(h->Active("Toast")) << button;
    EXPECT_EQ(h->app.Find("ToastText")->GetComponent<engine::Text>()->text, "No video available right now");
    ASSERT_EQ(h->Run(R"([{"wait": 1.5}])"), "");
    EXPECT_TRUE(h->Active("Toast")) << button << ": still there after 1.5 s";
    // 1.5 + 0.7 = 2.2 s, just past the note's 2 s.
    ASSERT_EQ(h->Run(R"([{"wait": 0.7}])"), "");
    EXPECT_FALSE(h->Active("Toast")) << button << ": gone by itself after 2 s";
  }
  // The first game must be gone before the next starts, since the managers are reached through
  // static instances such as OneLineManager::inst.
  h.reset();
  auto filled = Start();
  ASSERT_EQ(filled->Run(R"([{"press": "HintButton"}, {"frames": 1}])"), "");
  EXPECT_NE(Ads(*filled)["onScreen"].dump().find("rewarded"), std::string::npos);
  EXPECT_FALSE(filled->Active("Toast")) << "a video is showing: nothing to say";
}

TEST_F(AdsGame, InterstitialFromAdLevelOnAndNoneDuringThePause) {
  auto h = Start();
  ASSERT_EQ(h->Run(R"([{"prefs": {"RateGame": 1}}])"), "");
  // Returns the script's error text, so the caller does the assert. A hard level gets 3.2 s before
  // the stroke to let its intro finish, others 0.2 s; the 2.0 s afterwards are for the complete
  // panel to come up.
  auto play = [&](int position) {
    const LevelFile& f = *h->game->levels()[size_t(position)].figure;
    double wait = h->game->levels()[size_t(position)].entry.isHardLevel ? 3.2 : 0.2;
    return h->Run("[{\"wait\": " + std::to_string(wait) + "}, " + HintStroke(f) + R"(, {"wait": 2.0}])");
  };
  // Position 0 is below AdLevel - 1: no request.
  ASSERT_EQ(play(0), "");
  EXPECT_TRUE(h->Active("CompletePanel"));
  EXPECT_EQ(Ads(*h)["onScreen"].dump().find("interstitial"), std::string::npos);
  EXPECT_TRUE(Ads(*h)["isShowAd"].get<bool>());
  ASSERT_EQ(h->Run(R"([{"press": "ContinueButton"}])"), "");

  // Position 1 = AdLevel - 1: an interstitial covers the complete panel.
  ASSERT_EQ(play(1), "");
  auto ads = Ads(*h);
  ASSERT_EQ(ads["onScreen"][0], "interstitial:Test Exchange") << ads.dump();
  EXPECT_FALSE(ads["isShowAd"].get<bool>());
  EXPECT_TRUE(ads["TimerOn"].get<bool>());
  ASSERT_EQ(h->Run(R"([{"press": "ContinueButton"}, {"wait": 0.1}])"), "");
  EXPECT_EQ(h->State()["levelText"], "Level 2") << "the ad takes the touch, not the panel behind";
  ASSERT_EQ(h->Run(R"([{"press": "AdCloseButton"}])"), "");
  EXPECT_EQ(Ads(*h)["onScreen"][0], "interstitial:Test Exchange") << "the close control is locked for 2 s";
  // The lock began before this wait, so 2.0 s more is enough to outlast it.
  ASSERT_EQ(h->Run(R"([{"wait": 2.0}, {"press": "AdCloseButton"}, {"wait": 0.1}])"), "");
  EXPECT_EQ(Ads(*h)["onScreen"].dump().find("interstitial"), std::string::npos) << "then it closes the ad";
  ASSERT_EQ(h->Run(R"([{"press": "ContinueButton"}, {"wait": 0.1}])"), "");
  EXPECT_EQ(h->State()["levelText"], "Level 3");

  // The next completion comes within the pause: no interstitial.
  ASSERT_EQ(play(2), "");
  EXPECT_TRUE(h->Active("CompletePanel"));
  EXPECT_EQ(Ads(*h)["onScreen"].dump().find("interstitial"), std::string::npos);
  auto shows = Events(h->dataDir(), "game_analytics", "ad");
  // One event for three completions: the first came too early in the catalogue, the third too soon
  // after the ad.
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0]["params"]["adSdkName"], "MAX");
  EXPECT_EQ(shows[0]["params"]["adType"], "Interstitial");
  // The complete panel shows the medium rectangle in its middle.
  EXPECT_NE(Ads(*h)["onScreen"].dump().find("mrec:Test Exchange"), std::string::npos);
}

TEST_F(AdsGame, RevenueLinesReachEventsJsonl) {
  auto h = Start();
  // The watch action follows the press with no wait, so the video must be loaded beforehand, which
  // Start sees to.
  ASSERT_EQ(h->Run(R"([{"press": "HintButton"}, {"ad": "watch"}, {"wait": 0.5}])"), "");
  auto impressions = Events(h->dataDir(), "analytics", "ad_impression");
  auto revenue = Events(h->dataDir(), "attribution", "ad_revenue");
  ASSERT_FALSE(impressions.empty());
  EXPECT_EQ(impressions.size(), revenue.size()) << "each paid impression goes to both services";
  bool rewarded = false;
  for (auto& e : impressions) {
    EXPECT_EQ(e["params"]["currency"], "USD");
    // Other formats may be in the list, and value() gives an empty string where the field is
    // missing, so just the rewarded line has its platform, value and unit compared.
    if (e["params"].value("ad_format", "") == "rewarded") {
      rewarded = true;
      EXPECT_EQ(e["params"]["ad_platform"], "AppLovin");
      EXPECT_EQ(e["params"]["value"], 0.002);
      EXPECT_EQ(e["params"]["ad_unit_name"], "oneline-test/mediation/rewarded");
    }
  }
  EXPECT_TRUE(rewarded);
}

TEST_F(AdsGame, CountdownPanelWhenTheSettingsAskForIt) {
  auto h = Start(WithAds(R"({"countdownPanel": true, "direct": {"interstitial": {"fill": false}},
                             "mediation": {"interstitial": {"fill": false}}})"));
  EXPECT_FALSE(h->Active("AdTimerPanel"));
  // Start has already run 0.2 + 2.0 s, so this reaches 20.4 s.
  ASSERT_EQ(h->Run(R"([{"wait": 18.2}])"), "");  // 20 s after the scene started
  EXPECT_TRUE(h->Active("AdTimerPanel"));
  EXPECT_TRUE(engine::Debug::Contains("show interstitial"));
}

TEST_F(AdsGame, WithoutTheSettingThereIsNoCountdownPanel) {
  auto h = Start();
  // A null result means the panel is absent, not merely hidden as at the start of the test before.
  EXPECT_EQ(h->app.Find("AdTimerPanel", true), nullptr);
}

}  // namespace
