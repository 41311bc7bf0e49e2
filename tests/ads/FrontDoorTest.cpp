#include "engine/Transform.hpp"
#include "engine/UI.hpp"
#include "flow/Preferences.hpp"
#include "tests/ads/AdsFixture.hpp"

namespace adstest {
namespace {

using engine::Prefs;

// ---- Memory gate

struct GateCase {
  const char* name;
  int megabytes;
  int adsStop, maxAdStop;  // -1: never written
};

class MemoryGate : public AdsWorld, public ::testing::WithParamInterface<GateCase> {};

TEST_P(MemoryGate, SwitchesNetworksOffByTotalMemory) {
  const GateCase& c = GetParam();
  engine::SystemInfo::OverrideMemory(c.megabytes);
  Build();
  Frame();
  EXPECT_EQ(Prefs::GetInt("AdsStop", -1), c.adsStop);
  EXPECT_EQ(Prefs::GetInt("MaxAdStop", -1), c.maxAdStop);
  RunFor(2);
  EXPECT_EQ(M().isMaxInitialized, c.maxAdStop != 1) << "the mediation network initialises only where it is on";
  EXPECT_EQ(sdk::DirectAds::IsInitialised(), c.adsStop != 1) << "the direct network initialises only where it is on";
  EXPECT_EQ(engine::Debug::Contains("AdsIds: the device's memory size is unknown; the memory gate is not applied"),
            c.megabytes == 0);
}

INSTANTIATE_TEST_SUITE_P(Table, MemoryGate,
                         ::testing::Values(GateCase{"At1024BothOff", 1024, 1, 1},
                                           GateCase{"At1025DirectOnly", 1025, -1, 1},
                                           GateCase{"At2060DirectOnly", 2060, -1, 1},
                                           GateCase{"At2061BothOn", 2061, -1, -1},
                                           GateCase{"UnknownAppliesNoGate", 0, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsWorld, TheGateNeverClearsAndALaterCopyGivesWay) {
  Prefs::SetInt("MaxAdStop", 1);
  Build();
  Frame();
  AdsIds* first = AdsIds::instance.get();
  ASSERT_NE(first, nullptr);
  // A Ref becomes false once its component is destroyed, where a raw pointer would be left
  // dangling.
  engine::Ref<AdsIds> second(app->CreateGameObject("AdsIds2")->AddComponent<AdsIds>());
  Frame();
  EXPECT_FALSE(second) << "the later copy destroyed its object";
  EXPECT_EQ(AdsIds::instance.get(), first);
  EXPECT_EQ(Prefs::GetInt("MaxAdStop"), 1) << "4096 MB writes nothing, and nothing clears the gate";
}

// ---- Routing rule

TEST_F(AdsWorld, DirectFirstCountThenMediation) {
  FirebaseManager::AdmobCounter = 3;
  Build();
  RunFor(2);
  ASSERT_TRUE(M().isMaxInitialized);
  for (int i = 0; i < 4; ++i) {
    // A shown interstitial is used up, so each round waits until the next direct one has loaded.
    ASSERT_TRUE(RunUntil([&] { return Admob::interstitial && Admob::interstitial->CanShow(); }, 3)) << i;
    // Cleared by hand, so the check after the show proves that this request set the flag.
    D().isPausedDuetoAd = false;
    AdsManager::instance->ShowInterstitial();
    Frame();
    ASSERT_TRUE(Stage().fullScreenUp()) << "request " << i + 1 << " shows an ad";
    EXPECT_TRUE(D().isPausedDuetoAd);
    // With AdmobCounter at 3, rounds 0, 1 and 2 go to the direct network and round 3 goes to
    // mediation.
    EXPECT_EQ(Stage().fullScreenNetwork(), i < 3 ? "Test Direct Ads" : "Test Exchange") << i;
    CloseAd();
  }
  // Four requests leave the count at 3, since the one served by mediation isn't counted.
  EXPECT_EQ(Prefs::GetInt("AdmobCount"), 3);
  EXPECT_EQ(M().currentCount, 3);
  EXPECT_EQ(Shows(), (std::vector<std::string>{"Admob/Intersitial", "Admob/Intersitial", "Admob/Intersitial",
                                               "MAX/Intersitial"}));
}

TEST_F(AdsWorld, DirectFirstRequestIsCountedEvenWithNothingToShow) {
  FirebaseManager::AdmobCounter = 1;
  sdk::AdBehaviour b;
  b.direct.format(sdk::AdKind::Interstitial).fill = 0;
  sdk::AdBehaviour::Use(b);
  Build();
  RunFor(2);
  size_t loads = Loads("interstitial", true);
  // The direct-first step uses up its turn here and doesn't fall back to mediation, so the screen
  // stays empty.
  M().ShowInterstitial();
  Frame();
  EXPECT_FALSE(Stage().fullScreenUp());
  EXPECT_EQ(Prefs::GetInt("AdmobCount"), 1);
  // The availability check asks for a new one, and the direct-first step asks once more.
  EXPECT_EQ(Loads("interstitial", true), loads + 2);
  EXPECT_TRUE(Shows().empty());
}

TEST_F(AdsWorld, MediationNotReadyLoadsItAndFallsBackToDirect) {
  sdk::AdBehaviour b;
  b.mediation.format(sdk::AdKind::Interstitial).fill = 0;
  sdk::AdBehaviour::Use(b);
  Build();
  RunFor(2);
  size_t mediationLoads = Loads("interstitial", false);
  // AdmobCounter keeps its default, and the request goes to mediation first. Finding nothing
  // ready, it asks for a new mediation load and then shows the direct ad in the same call.
  M().ShowInterstitial();
  Frame();
  EXPECT_EQ(Loads("interstitial", false), mediationLoads + 1);
  ASSERT_TRUE(Stage().fullScreenUp());
  EXPECT_EQ(Stage().fullScreenNetwork(), "Test Direct Ads");
  EXPECT_EQ(Prefs::GetInt("AdmobCount", -1), -1) << "the fallback is not counted";
  EXPECT_EQ(Shows(), std::vector<std::string>{"Admob/Intersitial"});
}

TEST_F(AdsWorld, MaxAdStopFrontDoorShowsDirectWithoutCountingOrPausing) {
  Prefs::SetInt("MaxAdStop", 1);
  // With a direct-first count to go, the routing rule would count the request: the front door must not
  // reach it.
  FirebaseManager::AdmobCounter = 2;
  Build();
  RunFor(2);
  EXPECT_FALSE(M().isMaxInitialized);
  EXPECT_TRUE(sdk::MediationAds::LoadRequests().empty()) << "no mediation load at all";
  ASSERT_TRUE(Admob::interstitial && Admob::interstitial->CanShow());
  AdCaller::ShowInterstitial();
  Frame();
  ASSERT_TRUE(Stage().fullScreenUp());
  EXPECT_EQ(Stage().fullScreenNetwork(), "Test Direct Ads");
  EXPECT_EQ(Prefs::GetInt("AdmobCount", -1), -1);
  EXPECT_TRUE(Shows().empty()) << "shown by the client itself, not by the routing rule";
  EXPECT_TRUE(AdsTimerAllGames::instance->isShowAd) << "the front door applies no pause";
  EXPECT_FALSE(AdsTimerAllGames::instance->TimerOn);
}

TEST_F(AdsWorld, AMissingDirectClientEndsTheRuleWhereItFails) {
  FirebaseManager::AdmobCounter = 2;
  Build();
  RunFor(2);
  app->Destroy(D().gameObject());
  // Lets the destruction take effect before the request is made.
  Frame();
  M().ShowInterstitial();
  Frame();
  EXPECT_EQ(Prefs::GetInt("AdmobCount"), 1) << "counted before the failing call";
  // The rule stops at the missing client; mediation isn't tried in its place.
  EXPECT_FALSE(Stage().fullScreenUp());
  EXPECT_TRUE(Shows().empty());
}

// ---- Paced request

TEST_F(AdsWorld, ARequestDuringThePauseIsDroppedAndThePauseGoesOn) {
  FirebaseManager::AdmobCounter = 100;  // every let-through request shows in "AdmobCount"
  Build();
  RunFor(2);
  AdsTimerAllGames& t = *AdsTimerAllGames::instance;
  t.ShowInterstitialAd();
  EXPECT_FALSE(t.isShowAd);
  EXPECT_TRUE(t.TimerOn);
  EXPECT_FLOAT_EQ(AdsTimerAllGames::timeLeft, 20);
  EXPECT_EQ(Prefs::GetInt("AdmobCount"), 1);
  CloseAd();
  // Waits for a fixed point, 5 s after the request made at 2 s, because closing the ad has already
  // taken some of that time.
  RunUntil([&] { return app->time() >= 2 + 5; });
  float left = AdsTimerAllGames::timeLeft;
  t.ShowInterstitialAd();
  EXPECT_EQ(Prefs::GetInt("AdmobCount"), 1) << "dropped, not queued";
  EXPECT_FLOAT_EQ(AdsTimerAllGames::timeLeft, left) << "the pause is not restarted";
  // 20 - 5 = 15: the pause also runs while the ad is on the screen.
  EXPECT_NEAR(left, 15, 0.1);
  ASSERT_TRUE(RunUntil([&] { return t.isShowAd; }, 16));
  EXPECT_NEAR(app->time(), 2 + 20, 0.05) << "the pause ran from the let-through request";
  EXPECT_FALSE(t.TimerOn);
  EXPECT_EQ(AdsTimerAllGames::timeLeft, 0);
  t.ShowInterstitialAd();
  // With the pause over, the next request is let through and counted.
  EXPECT_EQ(Prefs::GetInt("AdmobCount"), 2);
}

struct PauseCase {
  const char* name;
  // Two separate stored values: the position decides the pause after a request, the number decides
  // the pause set by resetTimer.
  int level, levelNumber;
  float requestPause, resetPause;
};

class PauseLengths : public AdsWorld, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseLengths, RequestGoesByPositionResetByNumber) {
  const PauseCase& c = GetParam();
  // The two lengths differ, so the value read back shows which setting was used.
  FirebaseManager::InGameAdTimer = 20;
  FirebaseManager::InGameAdTimer2 = 40;
  Preferences::SetLevel(c.level);
  Preferences::SetLevelNumber(c.levelNumber);
  Build();
  Frame();
  AdsTimerAllGames& t = *AdsTimerAllGames::instance;
  t.ShowInterstitialAd();
  EXPECT_FLOAT_EQ(AdsTimerAllGames::timeLeft, c.requestPause);
  t.resetTimer();
  EXPECT_FLOAT_EQ(AdsTimerAllGames::timeLeft, c.resetPause);
  EXPECT_FALSE(t.isShowAd);
  EXPECT_TRUE(t.TimerOn);
}

// A value above 20 selects the longer pause, so 20 gives 20 s and 21 gives 40 s. The second and
// third cases put position and number on opposite sides of that limit, which shows that the two
// methods read different values.
INSTANTIATE_TEST_SUITE_P(Table, PauseLengths,
                         ::testing::Values(PauseCase{"Position25Number30", 25, 30, 40, 40},
                                           PauseCase{"Position20Number25", 20, 25, 20, 40},
                                           PauseCase{"Position21Number20", 21, 20, 40, 20},
                                           PauseCase{"Position3Number4", 3, 4, 20, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsWorld, StartOfTheSceneSetsThePauseByLevelNumber) {
  FirebaseManager::InGameAdTimer2 = 33;
  // 21 is the first level number that takes the second setting.
  Preferences::SetLevelNumber(21);
  Build();
  Frame();
  EXPECT_FLOAT_EQ(AdsTimerAllGames::timeLeft, 33);
  EXPECT_TRUE(engine::Debug::Contains("Timer2 is Active"));
  EXPECT_TRUE(AdsTimerAllGames::instance->isShowAd) << "the first request after app start is let through";
}

TEST_F(AdsWorld, APauseOfZeroEndsOnTheNextFrame) {
  FirebaseManager::InGameAdTimer = 0;
  Build();
  Frame();
  AdsTimerAllGames& t = *AdsTimerAllGames::instance;
  t.ShowInterstitialAd();
  // Even a pause of zero begins with the request and is ended by the following frame, so a second
  // request within the same frame would be dropped.
  EXPECT_FALSE(t.isShowAd);
  Frame();
  EXPECT_TRUE(t.isShowAd);
}

TEST_F(AdsWorld, ResetTimerHidesTheFirstChild) {
  Build();
  // Created under the timer's own object, where it is the first child.
  engine::GameObject* notice = app->CreateGameObject("Notice", AdsTimerAllGames::instance->gameObject());
  Frame();
  AdsTimerAllGames::instance->resetTimer();
  EXPECT_FALSE(notice->activeSelf());
}

TEST_F(AdsWorld, AMissingMediationClientIsCaught) {
  Build();
  Frame();
  app->Destroy(M().gameObject());
  Frame();
  AdsTimerAllGames::instance->ShowInterstitialAd();  // must not throw
  // The pause starts although no client took the request.
  EXPECT_TRUE(AdsTimerAllGames::instance->TimerOn);
  // Has no check of its own: the test passes if the call returns without throwing.
  AdCaller::ShowInterstitial();
}

// ---- Countdown panel

TEST_F(AdsWorld, CountdownPanelAnnouncesThenRequestsEveryAdTimerPlusThree) {
  FirebaseManager::AdTimer = 20;
  FirebaseManager::AdmobCounter = 100;  // each request counts in "AdmobCount"
  sdk::AdBehaviour b;
  b.direct.format(sdk::AdKind::Interstitial).fill = 0;  // nothing covers the run
  sdk::AdBehaviour::Use(b);
  Build();
  engine::GameObject* panel = app->CreateGameObject("AdTimerPanel");
  engine::GameObject* text = app->CreateGameObject("AdTimerText", panel);
  auto* label = text->AddComponent<engine::Text>();
  panel->SetActive(false);
  auto* timer = app->CreateGameObject("AdsTimer")->AddComponent<AdsTimer>();
  timer->AdTimerPanel = panel;
  Frame();  // the countdown starts with the scene
  // Taken after the first frame, so the marks count from the start of the countdown.
  const double start = app->time();
  struct Mark {
    double at;
    bool panelShown;
    const char* text;
    int requests;
  };
  // A cycle lasts 23 s, 20 of waiting and 3 of announcement, so requests fall at 23 s and 46 s.
  // The marks lie 0.1 s before or after a change. The label keeps "Ad in 1" after the panel is
  // hidden, because the text isn't cleared.
  const Mark marks[] = {{19.9, false, "", 0},       {20.1, true, "Ad in 3", 0}, {21.1, true, "Ad in 2", 0},
                        {22.1, true, "Ad in 1", 0}, {22.9, true, "Ad in 1", 0}, {23.1, false, "Ad in 1", 1},
                        {45.9, true, "Ad in 1", 1}, {46.1, false, "Ad in 1", 2}};
  for (const Mark& m : marks) {
    // Measured from the common start, so small overshoots don't add up from mark to mark.
    RunUntil([&] { return app->time() - start >= m.at; }, 60);
    EXPECT_EQ(panel->activeSelf(), m.panelShown) << "at " << m.at << " s";
    EXPECT_EQ(label->text, m.text) << "at " << m.at << " s";
    EXPECT_EQ(Prefs::GetInt("AdmobCount"), m.requests) << "at " << m.at << " s";
  }
  EXPECT_EQ(engine::Debug::Count("show interstitial"), 2);
  EXPECT_TRUE(AdsTimer::instance);
  EXPECT_FALSE(timer->CheckForTimeCompletion()) << "outside the announcement";
}

}  // namespace
}  // namespace adstest
