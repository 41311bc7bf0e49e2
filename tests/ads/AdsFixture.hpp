#pragma once
// The ad components in a real app and frame loop, over the stand-in networks, with a memory preference
// store and events.jsonl in a temporary folder.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdCaller.hpp"
#include "ads/AdConsent.hpp"
#include "ads/Admob.hpp"
#include "ads/AdsIds.hpp"
#include "ads/AdsManager.hpp"
#include "ads/AdsTimer.hpp"
#include "ads/AdsTimerAllGames.hpp"
#include "ads/AppOpen_Code.hpp"
#include "ads/BigBanner.hpp"
#include "ads/GadsmeAdsManager.hpp"
#include "ads/RewardedVideoAdCaller.hpp"
#include "engine/App.hpp"
#include "engine/Application.hpp"
#include "engine/Host.hpp"
#include "engine/Json.hpp"
#include "engine/LocalClock.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/Random.hpp"
#include "engine/RunState.hpp"
#include "engine/TextStore.hpp"
#include "engine/UiFactory.hpp"
#include "sdk/AdBehaviour.hpp"
#include "sdk/AdStage.hpp"
#include "sdk/EventLog.hpp"
#include "sdk/StandIns.hpp"
#include "sdk/ads_direct/DirectAds.hpp"
#include "sdk/ads_mediation/MediationAds.hpp"
#include "sdk/consent/ConsentService.hpp"
#include "sdk/game_analytics/GameEvents.hpp"
#include "sdk/ingame_ads/InGameAds.hpp"
#include "services/AMAnalytics.hpp"
#include "services/FirebaseManager.hpp"
#include "tests/support/TempDir.hpp"

namespace adstest {

using namespace game;
// One simulated frame, 60 to the second; waits are measured in app time, not on the real clock.
inline constexpr float kFrame = 1 / 60.f;

class AdsWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetQuiet(true);
    // Empties the log record so that lines from an earlier test are not taken for this one's.
    engine::Debug::ClearRecord();
    runState = std::make_unique<engine::ScopedRunState>();
    engine::Application::SetDataPath(dir.path);
    engine::Prefs::Use(std::make_unique<engine::MemoryPreferenceStore>());
    standIns = std::make_unique<sdk::ScopedStandIns>();
    // These values are static and would otherwise carry over from an earlier test in the same
    // process.
    FirebaseManager::ResetDefaults();
    // A fixed seed makes random choices repeat from run to run.
    engine::Random::InitState(7);
    sdk::AdBehaviour::Use({});
    engine::SystemInfo::OverrideMemory(4096);
    // A player outside the consent region unless a test says otherwise.
    engine::DefaultValues::Use(std::make_unique<engine::MemoryTextStore>());
    sdk::ConsentService::Configure(sdk::ConsentRegion::Other);
    app = std::make_unique<engine::App>();
    host = std::make_unique<engine::Host>(*app);
  }
  // The host refers to the app, so it goes first, and both go before the state they run on. Left
  // to the destructor, members would go in reverse order of declaration, with standIns and
  // runState ahead of host and app.
  void TearDown() override {
    host.reset();
    app.reset();
    standIns.reset();
    runState.reset();
  }

  // The long-lived ad objects as the first scene authors them.
  void Build(bool testIds = true) {
    engine::App::BuildScope scope(*app);
    app->CreateGameObject("AdsIds")->AddComponent<AdsIds>();
    auto* m = app->CreateGameObject("AdsManager")->AddComponent<AdsManager>();
    m->maxSdkKey = "key-under-test";
    m->InterstitialAdUnitId_Android = "m-inter";
    m->RewardedAdUnitId_Android = "m-reward";
    m->BannerAdUnitId = "m-banner";
    m->MRecAdUnitId = "m-mrec";
    app->CreateGameObject("AdsTimerAllGames")->AddComponent<AdsTimerAllGames>();
    engine::GameObject* d = app->CreateGameObject("Admob");
    // The fixture itself marks this object to survive scene loads; it makes no such call for the
    // others it creates.
    app->KeepAcrossSceneLoads(d);
    auto* big = d->AddComponent<BigBanner>();
    big->test_bannerID = "t-big";
    big->bannerID = "p-big";
    d->AddComponent<AppOpen_Code>()->AppOpenId = "t-open";
    auto* a = d->AddComponent<Admob>();
    // The "t-" and "p-" ids differ, so a unit id shows which of the two sets it came from.
    a->isTestIdOn = testIds;
    a->test_bannerID = "t-banner";
    a->test_interstitialID = "t-inter";
    a->test_rewardID = "t-reward";
    a->bannerID = "p-banner";
    a->interstitialID = "p-inter";
    a->rewardID = "p-reward";
    d->AddComponent<AdCaller>();
  }

  void Frame() { app->Step(kFrame); }
  // The small slack keeps rounding in the summed frame times from adding a frame: 0.5 s is meant
  // to be 30 frames, not 31.
  void RunFor(double seconds) {
    double end = app->time() + seconds;
    while (app->time() + 1e-6 < end) Frame();
  }
  // Runs frames until `done` or `limit` seconds; true when done.
  template <class F>
  bool RunUntil(F done, double limit = 30) {
    // The condition is tested before the first frame, so one that already holds costs no time, and
    // again after the last frame before giving up.
    double end = app->time() + limit;
    while (!done()) {
      if (app->time() > end) return false;
      Frame();
    }
    return true;
  }

  // The play scene's in-game placement: a camera, the billboard inside its view, and its manager.
  void BuildPlacement() {
    engine::App::BuildScope scope(*app);
    engine::GameObject* cam = app->CreateGameObject("Main Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 10;
    engine::GameObject* board = app->CreateGameObject("InGameAd");
    board->transform()->localPosition = {0, -8.2f, 0};
    board->AddComponent<engine::SpriteRenderer>()->sprite.name = "ingame_billboard";
    auto* image = board->AddComponent<sdk::PlacementImage>();
    image->placementId = "place-under-test";
    auto* g = app->CreateGameObject("GadsmeAdsManager")->AddComponent<GadsmeAdsManager>();
    // Camera and image are wired by hand, while the build scope is still open.
    g->_mainCamera = camera;
    g->rawImg = image;
  }

  // The app goes to the background and comes back, as the front end reports it.
  void LeaveAndReturn() {
    // Each event gets a frame of its own, so the pause is followed by a step of the app before the
    // resume arrives.
    host->Event(engine::HostEvent::Pause);
    Frame();
    host->Event(engine::HostEvent::Resume);
    Frame();
  }

  // Dereferenced without a check: Build() must have run first. The same holds for O() and D().
  AdsManager& M() { return *AdsManager::instance; }
  AppOpen_Code& O() { return *Admob::_instance->_appOpen; }
  // Empty when no full-screen ad is up; the kind is asked for only while one is.
  std::string FullScreen() {
    sdk::AdStage& s = Stage();
    return s.fullScreenUp() ? std::string(sdk::AdKindName(s.fullScreenKind())) : "";
  }
  Admob& D() { return *Admob::_instance; }
  sdk::AdStage& Stage() { return sdk::AdStage::Get(); }
  // Waits up to 6 s of app time for the close control to unlock, then gives the press one frame to
  // take effect. A failed ASSERT leaves only this helper, so the test body carries on with the
  // failure recorded.
  void CloseAd() {
    ASSERT_TRUE(RunUntil([&] { return Stage().closeUnlocked(); }, 6));
    Stage().PressClose();
    Frame();
  }

  // Reads the file anew on each call and keeps its order. An empty argument matches everything, so
  // Events() returns all lines and Events("game_analytics") those of one SDK. If the file does not
  // exist yet, the result is empty.
  std::vector<engine::Json> Events(const std::string& sdkName = "", const std::string& event = "") const {
    std::vector<engine::Json> out;
    std::ifstream in(dir.path / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      auto j = engine::Json::parse(line);
      if ((sdkName.empty() || j["sdk"] == sdkName) && (event.empty() || j["event"] == event)) out.push_back(j);
    }
    return out;
  }
  // The game-analytics ad-show events, as "<sdk name>/<placement>".
  std::vector<std::string> Shows() const {
    // Kept in the order the events were written, so a test can compare the whole sequence, for
    // example "Admob/Rewarded" after "MAX/Intersitial".
    std::vector<std::string> out;
    for (auto& e : Events("game_analytics", "ad"))
      out.push_back(e["params"]["adSdkName"].get<std::string>() + "/" + e["params"]["adPlacement"].get<std::string>());
    return out;
  }
  // Counts requests of one format on the chosen network, whatever their unit id; each match adds
  // 1.
  size_t Loads(const std::string& format, bool direct) const {
    size_t n = 0;
    for (auto& [f, unit] : direct ? sdk::DirectAds::LoadRequests() : sdk::MediationAds::LoadRequests())
      n += f == format;
    return n;
  }

  // Declared first, so it is destroyed after the other members here.
  testsupport::TempDir dir{"ads"};
  std::unique_ptr<engine::App> app;
  std::unique_ptr<engine::Host> host;
  // The engine's and the SDK stand-ins' state of this test, as a run of the game would have them.
  std::unique_ptr<engine::ScopedRunState> runState;
  std::unique_ptr<sdk::ScopedStandIns> standIns;
};

}  // namespace adstest
