#include "tests/ads/AdsFixture.hpp"

// Rewarded unlock buttons over real lock buttons, tapped through the frame loop, with the videos of
// either network watched or closed on the ad stage.
namespace adstest {
namespace {

using engine::Prefs;

class Unlock : public AdsWorld {
 protected:
  void SetUp() override {
    AdsWorld::SetUp();
    // The builder runs at each load of scene 1, not here, so a test can still change `names` and
    // `plain` after SetUp.
    app->RegisterScene(1, "Locks", [this](engine::App& a) { BuildLocks(a); });
  }
  // A scene of lock buttons: `names` side by side, each an unlock lock unless listed in `plain`.
  void BuildLocks(engine::App& a) {
    engine::GameObject* canvas = a.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    for (size_t i = 0; i < names.size(); ++i) {
      engine::GameObject* go =
          engine::ui::Rect(canvas, names[i], {0.5f, 0.5f}, {-300.0f + 300.0f * float(i), 0}, {250, 250});
      engine::ui::Picture(go, "", engine::Color::white(), true);
      go->AddComponent<engine::Button>();
      go->AddComponent<RewardedVideoAdCaller>()->isUnlock = !plain.count(i);
    }
  }
  // The ads and the app-metrics reporter live across loads; the locks come with the scene.
  void Open() {
    Build();
    {
      engine::App::BuildScope scope(*app);
      engine::GameObject* metrics = app->CreateGameObject("AMAnalytics");
      app->KeepAcrossSceneLoads(metrics);
      metrics->AddComponent<AMAnalytics>();
    }
    app->LoadSceneImmediately(1);
    RunFor(2.5);  // both networks have their videos
  }
  // LoadScene, unlike LoadSceneImmediately, needs frames to run before the new scene stands. Look
  // the locks up again afterwards, as they have been rebuilt.
  void Reload() {
    app->LoadScene(1);
    Frame();
    Frame();
  }
  // The `true` includes inactive objects; without it a hidden lock would drop out of the list and
  // shift the indices.
  std::vector<RewardedVideoAdCaller*> Locks() { return app->FindObjectsOfType<RewardedVideoAdCaller>(true); }
  RewardedVideoAdCaller* LockAt(size_t i) { return Locks().at(i); }
  // A tap takes two frames, one for the press and one for the release at the same point. The
  // touches are cleared so that later frames do not see the release again.
  void Tap(size_t i) {
    engine::GameObject* go = LockAt(i)->gameObject();
    engine::Vector2 at = go->GetComponent<engine::RectTransform>()->ScreenRect().center();
    app->input().touches = {engine::Touch{0, at, {}, engine::TouchPhase::Began}};
    Frame();
    app->input().touches = {engine::Touch{0, at, {}, engine::TouchPhase::Ended}};
    Frame();
    app->input().touches.clear();
  }
  // Closes the video only once the reward is earned, waiting at most 7. A failed ASSERT leaves
  // this helper, not the calling test.
  void WatchToTheEnd() {
    ASSERT_TRUE(Stage().fullScreenUp());
    ASSERT_TRUE(RunUntil([&] { return Stage().rewardEarned(); }, 7));
    Stage().PressClose();
    RunFor(0.3);
  }
  size_t RewardedReports() { return Events("app_metrics", "Rewarded").size(); }

  std::vector<std::string> names{"LockLineSkin4"};
  // Indices into `names`, not names, so that of two buttons named alike one can be plain.
  std::set<size_t> plain;
};

TEST_F(Unlock, AVideoWatchedToItsEndUnlocksForGoodAndReports) {
  Open();
  ASSERT_TRUE(LockAt(0)->gameObject()->activeSelf());
  Tap(0);
  EXPECT_EQ(FullScreen(), "rewarded");
  WatchToTheEnd();
  EXPECT_EQ(Prefs::GetInt("LockLineSkin4"), 1);
  EXPECT_FALSE(LockAt(0)->gameObject()->activeSelf()) << "the lock is gone";
  auto reports = Events("app_metrics", "Rewarded");
  ASSERT_EQ(reports.size(), 1u);
  // The lock's name is a key among the event's parameters.
  EXPECT_TRUE(reports[0]["params"].contains("LockLineSkin4")) << reports[0].dump();
  Reload();
  EXPECT_FALSE(LockAt(0)->gameObject()->activeSelf()) << "and stays gone at the next scene start";
}

TEST_F(Unlock, ClosingTheVideoEarlyLeavesItLockedAndTheLockWorksAgain) {
  Open();
  Tap(0);
  ASSERT_EQ(FullScreen(), "rewarded");
  RunFor(1);
  Stage().PressClose();
  RunFor(0.5);
  // The default -1 tells a missing key from a stored 0.
  EXPECT_EQ(Prefs::GetInt("LockLineSkin4", -1), -1) << "nothing stored";
  EXPECT_TRUE(LockAt(0)->gameObject()->activeSelf());
  EXPECT_EQ(RewardedReports(), 0u);
  RunFor(1);  // the next video has loaded
  Tap(0);
  EXPECT_EQ(FullScreen(), "rewarded");
}

struct StartCase {
  const char* name;
  int stored;    // under the lock's name; -1: nothing stored
  int memoryMb;  // 1024 or less sets "AdsStop"
  bool isUnlock;
  bool active;     // after the scene start
  bool listening;  // a tap asks for a video
};

class LockAtStart : public Unlock, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LockAtStart, HidesWhenUnlockedOrWithoutAdsAndListensOtherwise) {
  const StartCase& c = GetParam();
  engine::SystemInfo::OverrideMemory(c.memoryMb);
  if (c.stored >= 0) Prefs::SetInt("LockLineSkin4", c.stored);
  if (!c.isUnlock) plain = {0};
  Open();
  EXPECT_EQ(LockAt(0)->gameObject()->activeSelf(), c.active);
  if (!c.active) return;
  Tap(0);
  EXPECT_EQ(FullScreen(), c.listening ? "rewarded" : "");
  // Seen even where no network could show a video: a listening button leaves its reward waiting.
  EXPECT_EQ(bool(M()._rewarded), c.listening) << "a tap asks for a video";
}

// Stored 1 hides an unlock lock while 2 does not, so the value is compared and not just its
// presence. A plain button stays visible in both of its rows but opens no video.
INSTANTIATE_TEST_SUITE_P(Table, LockAtStart,
                         ::testing::Values(StartCase{"Locked", -1, 4096, true, true, true},
                                           StartCase{"StoredOneHides", 1, 4096, true, false, false},
                                           StartCase{"StoredOtherValueStaysLocked", 2, 4096, true, true, true},
                                           StartCase{"AdsStopHidesALockedOne", -1, 1024, true, false, false},
                                           StartCase{"PlainButtonStoredOneStaysWithoutHandler", 1, 4096, false, true,
                                                     false},
                                           StartCase{"PlainButtonWithoutAdsStays", -1, 1024, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With ads on and nothing stored, a plain button does open the video; only the effects of the
// reward are absent.
TEST_F(Unlock, APlainButtonsRewardChangesNothingAndReportsNothing) {
  plain = {0};
  Open();
  Tap(0);
  ASSERT_EQ(FullScreen(), "rewarded");
  WatchToTheEnd();
  EXPECT_EQ(Prefs::GetInt("LockLineSkin4", -1), -1);
  EXPECT_TRUE(LockAt(0)->gameObject()->activeSelf());
  EXPECT_EQ(RewardedReports(), 0u);
}

TEST_F(Unlock, TwoButtonsNamedAlikeShareTheUnlock) {
  names = {"LockPencil3", "LockPencil3", "LockPencil5"};
  Open();
  Tap(0);
  WatchToTheEnd();
  EXPECT_FALSE(LockAt(0)->gameObject()->activeSelf());
  // The second button has not looked at the shared key since its own start, so it hides only after
  // Reload().
  EXPECT_TRUE(LockAt(1)->gameObject()->activeSelf()) << "the other one goes at the next scene start";
  Reload();
  auto locks = Locks();
  ASSERT_EQ(locks.size(), 3u);
  EXPECT_FALSE(locks[0]->gameObject()->activeSelf());
  EXPECT_FALSE(locks[1]->gameObject()->activeSelf());
  EXPECT_TRUE(locks[2]->gameObject()->activeSelf()) << "a lock of another name stays";
}

TEST_F(Unlock, TheDirectNetworksVideoUnlocksAlikeWhenTheMediationNetworkIsOff) {
  engine::SystemInfo::OverrideMemory(2060);  // "MaxAdStop" only
  Open();
  // Makes sure the memory size really switched the mediation network off before the network's
  // label is checked below.
  ASSERT_EQ(Prefs::GetInt("MaxAdStop"), 1);
  Tap(0);
  ASSERT_EQ(FullScreen(), "rewarded");
  EXPECT_EQ(Stage().fullScreenNetwork(), "Test Direct Ads");
  WatchToTheEnd();
  EXPECT_EQ(Prefs::GetInt("LockLineSkin4"), 1);
  EXPECT_FALSE(LockAt(0)->gameObject()->activeSelf());
  EXPECT_EQ(RewardedReports(), 1u);
}

}  // namespace
}  // namespace adstest
