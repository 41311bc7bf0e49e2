#include "tests/ads/AdsFixture.hpp"

namespace adstest {
namespace {

using engine::Prefs;
using sdk::AdKind;

// Times (app seconds) at which the mediation network got an interstitial load request, over `seconds`.
std::vector<double> InterstitialLoadTimes(AdsWorld& w, engine::App& app, double seconds,
                                          const std::function<size_t()>& loads) {
  std::vector<double> at;
  // Requests made before the call are left out of the list.
  size_t seen = loads();
  double end = app.time() + seconds;
  while (app.time() < end) {
    app.Step(kFrame);
    // Looks once per frame, so a time is exact to one frame. Several requests within a frame get
    // an entry each, with the same time.
    for (size_t n = loads(); seen < n; ++seen) at.push_back(app.time());
  }
  (void)w;
  return at;
}

TEST_F(AdsWorld, FourInterstitialLoadFailuresGiveThreeRetriesFiveSecondsApart) {
  sdk::AdBehaviour b;
  b.mediation.format(AdKind::Interstitial).loadError = "Server error";
  sdk::AdBehaviour::Use(b);
  Build();
  // Polling starts before any frame has run, so the first load is in the list too.
  auto at = InterstitialLoadTimes(*this, *app, 60, [&] { return Loads("interstitial", false); });
  ASSERT_EQ(at.size(), 4u) << "the first load and three retries, then no further automatic load";
  const float loadDelay = b.mediation.format(AdKind::Interstitial).loadDelay;
  // A failure arrives loadDelay after its request and the retry waits 5 s more, so the gap between
  // requests is the sum of both. The tolerance is three frames.
  for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], loadDelay + 5, 0.05) << i;
  // The counter stays at 3 after the fourth failure, and no further retry follows.
  EXPECT_EQ(M().interRequestTime, 3);
}

TEST_F(AdsWorld, ASuccessResetsTheInterstitialRetries) {
  sdk::AdBehaviour failing;
  failing.mediation.format(AdKind::Interstitial).loadError = "Server error";
  sdk::AdBehaviour::Use(failing);
  Build();
  RunFor(1.6);  // the first load failed
  EXPECT_EQ(M().interRequestTime, 1);
  sdk::AdBehaviour::Use({});
  RunFor(6);  // the retry fills
  EXPECT_EQ(M().interRequestTime, 0);
  ASSERT_TRUE(sdk::MediationAds::IsReady(AdKind::Interstitial, "m-inter"));
  // Loads fail again from here on, so the load that follows the close starts a new series with the
  // counter at 0.
  sdk::AdBehaviour::Use(failing);
  M().ShowInterstitial();  // shows it; the close loads again
  CloseAd();
  auto at = InterstitialLoadTimes(*this, *app, 60, [&] { return Loads("interstitial", false); });
  EXPECT_EQ(at.size(), 4u) << "three retries are available again";
}

TEST_F(AdsWorld, RewardedLoadFailuresRetryAndTellTheCallback) {
  sdk::AdBehaviour b;
  // With a fill of 0 the network has no ad to give, which counts as a failed load just as
  // loadError does.
  b.mediation.format(AdKind::Rewarded).fill = 0;
  sdk::AdBehaviour::Use(b);
  Build();
  std::vector<bool> told;
  RunFor(1.2);
  // Of the failures that follow, the first one finds the callback set and clears it, so a single
  // false is recorded while the retries go on.
  M().Callback = [&](bool ok) { told.push_back(ok); };
  RunFor(60);
  EXPECT_EQ(told, std::vector<bool>{false}) << "told once, then cleared";
  EXPECT_FALSE(M().Callback);
  // One first load and three retries, as with interstitials.
  EXPECT_EQ(Loads("rewarded", false), 4u);
}

// ---- Rewarded video watched to the end, on either network

struct WatchCase {
  const char* name;
  bool mediationOff;  // "MaxAdStop" 1: the direct network serves the video
  const char* network;
  const char* show;  // the ad-show event
  bool direct;       // whose loads to count
};

// Runs the same test once per network, each time in a new world.
class WatchedVideo : public AdsWorld, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(WatchedVideo, RunsTheRewardOnceAfterANewLoadThenLoadsAgainOnClose) {
  const WatchCase& c = GetParam();
  // Written before Build, so the mediation client finds it when it starts.
  if (c.mediationOff) Prefs::SetInt("MaxAdStop", 1);
  Build();
  RunFor(2);
  int rewards = 0;
  size_t loadsAtReward = 0;
  const size_t before = Loads("rewarded", c.direct);
  // The reward is set on the mediation manager in both cases; the direct client's video runs it
  // from there too. Reading the load count inside the reward shows whether the next request came
  // before or after it.
  M()._rewarded = [&] {
    ++rewards;
    loadsAtReward = Loads("rewarded", c.direct);
  };
  if (c.mediationOff)
    D().ShowRewardAd();
  else
    M().ShowRewardedAd();
  Frame();
  ASSERT_TRUE(Stage().fullScreenUp());
  EXPECT_EQ(Stage().fullScreenKind(), AdKind::Rewarded);
  EXPECT_EQ(Stage().fullScreenNetwork(), c.network);
  EXPECT_TRUE(D().isPausedDuetoAd);
  // Stops just short of the reward, which must then come within the next second.
  RunFor(4.9);
  EXPECT_EQ(rewards, 0) << "no reward before the end";
  ASSERT_TRUE(RunUntil([&] { return rewards > 0; }, 1));
  // Gives a second grant time to show up. It also lets the direct network make its delayed
  // request, which would otherwise be counted as the load on close further down.
  RunFor(0.2);
  EXPECT_EQ(rewards, 1);
  // The mediation network asks for the next video before the reward runs; the direct one 0.1 s after.
  EXPECT_EQ(loadsAtReward, c.direct ? before : before + 1);
  std::vector<bool> told;
  // Set after the reward has run, so what it records comes from the close.
  M().Callback = [&](bool ok) { told.push_back(ok); };
  const size_t beforeClose = Loads("rewarded", c.direct);
  CloseAd();
  RunFor(0.1);
  EXPECT_EQ(rewards, 1) << "the close grants nothing more";
  EXPECT_EQ(Loads("rewarded", c.direct), beforeClose + 1) << "the close loads again";
  // The mediation close calls back with false even though the reward was granted, while the direct
  // network leaves this callback alone.
  EXPECT_EQ(told, c.direct ? std::vector<bool>{} : std::vector<bool>{false});
  // The table gives no show event for the direct case, so the events are compared for mediation
  // alone.
  if (!c.mediationOff) {
    EXPECT_EQ(Shows(), std::vector<std::string>{c.show});
  }
}

// The case name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, WatchedVideo,
                         ::testing::Values(WatchCase{"Mediation", false, "Test Exchange", "MAX/Rewarded", false},
                                           WatchCase{"DirectWhenMediationIsOff", true, "Test Direct Ads", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsWorld, ClosingAVideoEarlyForfeitsTheReward) {
  Build();
  RunFor(2);
  int rewards = 0;
  M()._rewarded = [&] { ++rewards; };
  M().ShowRewardedAd();
  RunFor(3);
  ASSERT_TRUE(Stage().fullScreenUp());
  // Pressed directly, since CloseAd waits for the close button to unlock and could run past the
  // moment of the reward.
  Stage().PressClose();
  // 3 s and 5 s make 8 s after the show, well past the time at which a watched video pays its
  // reward.
  RunFor(5);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(Stage().fullScreenUp());
}

TEST_F(AdsWorld, NoMediationVideoAsksTheDirectNetworkAndLoadsAgain) {
  sdk::AdBehaviour b;
  b.mediation.format(AdKind::Rewarded).fill = 0;
  b.direct.format(AdKind::Rewarded).fill = 0;
  sdk::AdBehaviour::Use(b);
  Build();
  RunFor(2);
  int rewards = 0;
  M()._rewarded = [&] { ++rewards; };
  // Both counts are taken after startup, so the differences below belong to the show request.
  const size_t mediation = Loads("rewarded", false), direct = Loads("rewarded", true);
  M().ShowRewardedAd();
  RunFor(6);
  EXPECT_FALSE(Stage().fullScreenUp()) << "nothing to show";
  EXPECT_EQ(rewards, 0);
  // Retries of failed mediation loads can fall within these 6 s, so this is a lower bound. The
  // direct network gets exactly one more request.
  EXPECT_GE(Loads("rewarded", false), mediation + 1);
  EXPECT_EQ(Loads("rewarded", true), direct + 1);
  EXPECT_EQ(Shows(), std::vector<std::string>{"Admob/Rewarded"}) << "sent although the direct network had none";
  // The request alone sets the flag, with no ad on the screen.
  EXPECT_TRUE(D().isPausedDuetoAd);
}

TEST_F(AdsWorld, ARewardedRequestBeforeInitialisationShowsNothingAndStaysPending) {
  Build();
  // Half a second is too short for the mediation network to initialise; tests that need it ready
  // wait for about two.
  RunFor(0.5);
  ASSERT_FALSE(M().isMaxInitialized);
  int rewards = 0;
  M()._rewarded = [&] { ++rewards; };
  M().ShowRewardedAd();
  // Long enough for initialisation and loading to finish, so a request that had been queued would
  // show its video here.
  RunFor(8);
  EXPECT_FALSE(Stage().fullScreenUp());
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(M()._rewarded) << "still pending";
  EXPECT_TRUE(Shows().empty());
}

// ---- Revenue

TEST_F(AdsWorld, MediationRevenueCarriesNetworkUnitFormatAndValue) {
  Build();
  Frame();
  // The fields are unit, format, network and revenue in that order, as the expected parameters
  // below show.
  sdk::MediationAdInfo info{"U-7", "F", "N", 0.002};
  // Calls the handler directly, so no ad has to be shown. One payment gives two events with
  // different keys, and the attribution event joins format and unit into "F_U-7".
  M().AdRevenuePaidEvent("U-7", info);
  auto analytics = Events("analytics", "ad_impression");
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0]["params"], (engine::Json{{"ad_platform", "AppLovin"},
                                                  {"ad_source", "N"},
                                                  {"ad_unit_name", "U-7"},
                                                  {"ad_format", "F"},
                                                  {"value", 0.002},
                                                  {"currency", "USD"}}));
  auto attribution = Events("attribution", "ad_revenue");
  ASSERT_EQ(attribution.size(), 1u);
  EXPECT_EQ(attribution[0]["params"], (engine::Json{{"source", "applovin_max_sdk"},
                                                    {"revenue", 0.002},
                                                    {"currency", "USD"},
                                                    {"network", "N"},
                                                    {"unit", "F_U-7"}}));
}

struct PaidCase {
  const char* name;
  // Millionths of a currency unit: 2500 is 0.0025.
  int64_t micros;
  bool bigBanner;  // through the large banner's paid event, with its log line
};

class DirectRevenue : public AdsWorld, public ::testing::WithParamInterface<PaidCase> {};

TEST_P(DirectRevenue, MicroUnitsBecomeAnAmountInUsd) {
  const PaidCase& c = GetParam();
  sdk::AdBehaviour b;
  // The network's setting takes whole units, so the micros are divided here and come back as
  // micros in the paid event.
  b.direct.format(AdKind::MediumRectangle).paidValue = double(c.micros) / 1e6;
  b.direct.format(AdKind::MediumRectangle).currency = "EUR";
  sdk::AdBehaviour::Use(b);
  Prefs::SetInt("MaxAdStop", 1);  // the large banner shows its own view
  Build();
  RunFor(2);
  // Ads shown during startup may have reported revenue already, so the test looks for one more
  // event and reads the last.
  const size_t before = Events("analytics", "ad_impression").size();
  if (c.bigBanner)
    BigBanner::instance->bannerBigBannerShow();
  else
    D().paidEvent(c.micros);
  RunFor(0.1);
  // Divided in float and then widened, because the JSON comparison is exact and needs the same
  // rounding as the report. 0.0025 as a float differs slightly from 0.0025 as a double, which is
  // why the later check against the true amount allows 1e-9.
  const double amount = double(float(c.micros) / 1000000.0f);
  auto analytics = Events("analytics", "ad_impression");
  ASSERT_EQ(analytics.size(), before + 1);
  EXPECT_EQ(analytics.back()["params"],
            (engine::Json{{"ad_platform", "AdMob"}, {"value", amount}, {"currency", "USD"}}));
  EXPECT_NEAR(analytics.back()["params"]["value"].get<double>(), double(c.micros) / 1e6, 1e-9);
  auto attribution = Events("attribution", "ad_revenue");
  EXPECT_EQ(attribution.back()["params"],
            (engine::Json{{"source", "admob_sdk"}, {"revenue", amount}, {"currency", "USD"}}));
  if (c.bigBanner) {
    EXPECT_TRUE(engine::Debug::Contains("BigBanner view paid " + std::to_string(c.micros) + " EUR."))
        << "the log names the network's currency; the reports always say USD";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DirectRevenue,
                         ::testing::Values(PaidCase{"Banner2500Micros", 2500, false},
                                           PaidCase{"LargeBanner2500Micros", 2500, true},
                                           PaidCase{"LargeBannerOneDollar", 1000000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Banners

TEST_F(AdsWorld, MediationBannerTakesTheSlotAndHandsItBackWhenItFails) {
  Build();
  RunFor(2);
  EXPECT_TRUE(M().isBannerShowing);
  EXPECT_TRUE(sdk::MediationAds::ViewVisible(AdKind::Banner, "m-banner"));
  ASSERT_TRUE(Admob::bannerView);
  EXPECT_FALSE(Admob::bannerView->onScreen()) << "the direct banner is hidden";
  D().bannerShow();
  EXPECT_FALSE(Admob::bannerView->onScreen()) << "not shown while the mediation banner is up";
  // The failure is delivered by hand to a banner that is already up. The handler clears the flag,
  // hides the mediation view and shows the direct banner again, with no frame needed.
  M().OnBannerAdLoadFailedEvent("m-banner", {204, "No fill"});
  EXPECT_FALSE(M().isBannerShowing);
  EXPECT_TRUE(Admob::bannerView->onScreen());
  EXPECT_FALSE(sdk::MediationAds::ViewVisible(AdKind::Banner, "m-banner"));
}

TEST_F(AdsWorld, NoMediationBannerLeavesTheDirectOneUp) {
  sdk::AdBehaviour b;
  b.mediation.format(AdKind::Banner).fill = 0;
  sdk::AdBehaviour::Use(b);
  Build();
  RunFor(2.5);
  EXPECT_FALSE(M().isBannerShowing);
  ASSERT_TRUE(Admob::bannerView);
  EXPECT_TRUE(Admob::bannerView->onScreen());
  // The list of views on the stage has a single entry, so the two networks don't both draw a
  // banner.
  auto on = Stage().OnScreen();
  EXPECT_EQ(on, std::vector<std::string>{"banner:Test Direct Ads"});
}

TEST_F(AdsWorld, DestroyedDirectBannerIsRequestedAgain) {
  sdk::AdBehaviour b;
  b.mediation.format(AdKind::Banner).fill = 0;
  sdk::AdBehaviour::Use(b);
  Build();
  RunFor(2.5);
  const size_t before = Loads("banner", true);
  D().DestroyBanner();
  EXPECT_FALSE(Admob::bannerView);
  // With no view left, the show call makes a new request at once; the count rises before another
  // frame runs.
  D().bannerShow();
  EXPECT_EQ(Loads("banner", true), before + 1);
  // The new view appears without a second show call.
  RunFor(1);
  EXPECT_TRUE(Admob::bannerView && Admob::bannerView->onScreen());
}

TEST_F(AdsWorld, LargeBannerPrefersTheMediationMrecAndIsLoadedHidden) {
  Build();
  RunFor(2);
  // Already true once startup is over, before any call to show the large banner. The show call
  // below then picks the mediation view and leaves the direct one hidden.
  ASSERT_TRUE(M().isMrecShowing);
  BigBanner::instance->bannerBigBannerShow();
  EXPECT_TRUE(sdk::MediationAds::ViewVisible(AdKind::MediumRectangle, "m-mrec"));
  EXPECT_FALSE(BigBanner::bannerView->onScreen());
  BigBanner::instance->bannerBigBannerHide();
  EXPECT_FALSE(sdk::MediationAds::ViewVisible(AdKind::MediumRectangle, "m-mrec"));
}

TEST_F(AdsWorld, LargeBannerBeforeAnyRequestLoadsHiddenThenShowsNextTime) {
  Prefs::SetInt("AdsStop", 1);
  Prefs::SetInt("MaxAdStop", 1);
  Build();
  RunFor(2);
  EXPECT_FALSE(sdk::DirectAds::IsInitialised()) << "AdsStop: no initialisation";
  EXPECT_FALSE(Admob::bannerView && Admob::bannerView->onScreen());
  EXPECT_TRUE(sdk::DirectAds::LoadRequests().empty());
  // Dropped so that the next show call starts with no view.
  BigBanner::bannerView.reset();
  // This call finds no view, so it requests one and keeps it hidden. The second call finds the
  // loaded view and shows it.
  BigBanner::instance->bannerBigBannerShow();
  RunFor(1);
  ASSERT_TRUE(BigBanner::bannerView);
  EXPECT_FALSE(BigBanner::bannerView->onScreen()) << "requested and kept hidden";
  BigBanner::instance->bannerBigBannerShow();
  EXPECT_TRUE(BigBanner::bannerView->onScreen()) << "the large banner has no memory gate";
  // Opening the large banner sets the same pause flag as a full-screen ad.
  BigBanner::bannerView->Open();
  EXPECT_TRUE(D().isPausedDuetoAd);
}

TEST_F(AdsWorld, AdsStopTurnsEveryDirectOperationOff) {
  Prefs::SetInt("AdsStop", 1);
  Prefs::SetInt("MaxAdStop", 1);
  Build();
  RunFor(2);
  // Fails the test if the reward runs at any point.
  M()._rewarded = [] { FAIL() << "no reward can come"; };
  D().RequestBanner();
  D().RequestInterstitial();
  D().RequesRewardAd();
  // The availability checks are part of the test because, with the network on, a check that finds
  // no interstitial asks for a new load.
  EXPECT_FALSE(D().HasAdmobInterstialAvaible());
  EXPECT_FALSE(D().HasRewardedAvaiable());
  D().ShowRewardAd();
  AdCaller::ShowInterstitial();
  RunFor(2);
  EXPECT_TRUE(sdk::DirectAds::LoadRequests().empty());
  EXPECT_FALSE(Stage().fullScreenUp());
}

// ---- Unit choice and mute

struct UnitCase {
  const char* name;
  bool testIds;
  // Pairs of format and unit id, in the order the requests are made.
  std::vector<std::pair<std::string, std::string>> requests;
};

class UnitChoice : public AdsWorld, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(UnitChoice, EveryDirectRequestFollowsTheTestSwitch) {
  const UnitCase& c = GetParam();
  Prefs::SetInt("MaxAdStop", 1);
  Build(c.testIds);
  RunFor(1.2);
  // Compares the whole list, so an extra request or a changed order fails as well as a wrong id.
  EXPECT_EQ(sdk::DirectAds::LoadRequests(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnitChoice,
    ::testing::Values(
        UnitCase{"TestUnits",
                 true,
                 {{"banner", "t-banner"}, {"interstitial", "t-inter"}, {"mrec", "t-big"}, {"rewarded", "t-reward"}}},
        UnitCase{"ProductionUnits",
                 false,
                 {{"banner", "p-banner"}, {"interstitial", "p-inter"}, {"mrec", "p-big"}, {"rewarded", "p-reward"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsWorld, TheKeyAndUnitsAreNeverLogged) {
  Build();
  // Covers initialisation and the first loads, so the lines logged on the way are searched too.
  RunFor(8);
  for (const auto& line : engine::Debug::RecordTexts())
    for (const char* secret : {"key-under-test", "m-inter", "m-reward", "t-banner", "t-inter", "t-reward", "t-big"})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
  // Shows that the key did reach the network, so its absence from the log doesn't come from a key
  // that was never set.
  EXPECT_TRUE(sdk::MediationAds::hasKey());
}

struct MuteCase {
  const char* name;
  int audio;  // -1: never stored
  bool muted;
};

class MuteAtLoad : public AdsWorld, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(MuteAtLoad, LoadsAreMutedExactlyWhenAudioIsZero) {
  // A negative value leaves the preference unwritten, which tests the default.
  if (GetParam().audio >= 0) Prefs::SetInt("Audio", GetParam().audio);
  Build();
  RunFor(2);
  const auto& muted = sdk::MediationAds::MutedAtLoads();
  const auto& loads = sdk::MediationAds::LoadRequests();
  // The two lists run in parallel, one mute state per load request, so the same index must mean
  // the same load.
  ASSERT_EQ(muted.size(), loads.size());
  for (size_t i = 0; i < loads.size(); ++i)
    if (loads[i].first == "interstitial" || loads[i].first == "rewarded") {
      EXPECT_EQ(muted[i], GetParam().muted) << loads[i].first;
    }
}

// The value 2 shows that muting depends on 0 alone and that sound doesn't need exactly 1.
INSTANTIATE_TEST_SUITE_P(Table, MuteAtLoad,
                         ::testing::Values(MuteCase{"AudioZero", 0, true}, MuteCase{"AudioOne", 1, false},
                                           MuteCase{"AudioNeverStored", -1, false}, MuteCase{"AudioTwo", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace adstest

namespace adstest {
namespace {

// ---- a banner is paid once it has been drawn

// Hidden again in the frame its load lands, a banner never reached the screen: no impression.
TEST_F(AdsWorld, ABannerHiddenInTheFrameItLoadsIsNotPaid) {
  int directPaid = 0;
  auto direct = std::make_shared<sdk::DirectBanner>("d-banner", sdk::AdKind::Banner, sdk::AdPlace::BottomCenter);
  direct->onLoaded = [&] { direct->Hide(); };
  direct->onPaid = [&](const sdk::AdAmount&) { ++directPaid; };
  direct->Load(sdk::AdQuery{});

  int mediationPaid = 0;
  sdk::MediationAds::Events(sdk::AdKind::Banner).loaded.Add([](const std::string& unit, const sdk::MediationAdInfo&) {
    sdk::MediationAds::HideView(sdk::AdKind::Banner, unit);
  });
  sdk::MediationAds::Events(sdk::AdKind::Banner).revenuePaid.Add([&](const std::string&, const sdk::MediationAdInfo&) {
    ++mediationPaid;
  });
  sdk::MediationAds::CreateView(sdk::AdKind::Banner, "m-own-banner", sdk::AdPlace::TopCenter);
  sdk::MediationAds::ShowView(sdk::AdKind::Banner, "m-own-banner");

  RunFor(2);
  EXPECT_TRUE(direct->loaded());
  EXPECT_FALSE(direct->onScreen());
  EXPECT_EQ(directPaid, 0);
  EXPECT_EQ(mediationPaid, 0);

  // Shown later, each is paid once it has been on screen.
  direct->Show();
  sdk::MediationAds::ShowView(sdk::AdKind::Banner, "m-own-banner");
  RunFor(1);
  EXPECT_EQ(directPaid, 1);
  EXPECT_EQ(mediationPaid, 1);
}

}  // namespace
}  // namespace adstest

namespace adstest {
namespace {

// ---- the in-game placement

TEST_F(AdsWorld, ALaterPlacementManagerDestroysItselfAndTheFirstKeepsItsImage) {
  BuildPlacement();
  Frame();
  engine::Ref<GadsmeAdsManager> first = GadsmeAdsManager::intance;
  ASSERT_TRUE(first);
  engine::GameObject* go;
  {
    engine::App::BuildScope scope(*app);
    go = app->CreateGameObject("GadsmeAdsManager2");
    go->AddComponent<GadsmeAdsManager>();
  }
  engine::Ref<engine::GameObject> later(go);
  Frame();
  Frame();
  EXPECT_FALSE(later) << "the later copy destroyed its own object";
  ASSERT_TRUE(first);
  EXPECT_TRUE(GadsmeAdsManager::intance == first);
  ASSERT_TRUE(first->rawImg);
  EXPECT_EQ(first->rawImg->placementId, "place-under-test");
}

}  // namespace
}  // namespace adstest

namespace adstest {
namespace {

// ---- consent first

// Where consent is required and not yet given, no request of any client reaches a network, however it
// is asked; the answer starts them.
TEST_F(AdsWorld, BeforeAConsentAnswerNoClientRequestsAnAdAndTheAnswerStartsThem) {
  sdk::ConsentService::Configure(sdk::ConsentRegion::EEA);
  Build();
  BuildPlacement();
  RunFor(3);
  EXPECT_TRUE(D().waitsForConsent);
  EXPECT_TRUE(M().waitsForConsent);
  EXPECT_TRUE(GadsmeAdsManager::intance->waitsForConsent);
  D().RequestBanner();
  D().RequestInterstitial();
  D().RequesRewardAd();
  D().bannerShow();
  EXPECT_FALSE(D().HasAdmobInterstialAvaible());
  EXPECT_FALSE(D().HasRewardedAvaiable());
  if (BigBanner* big = BigBanner::instance.get()) {
    big->RequestBanner();
    big->bannerBigBannerShow();
  }
  if (AppOpen_Code* open = D()._appOpen.get()) open->LoadOpenApp();
  AdCaller::ShowInterstitial();
  M().ShowInterstitial();
  RunFor(2);
  EXPECT_TRUE(sdk::DirectAds::LoadRequests().empty());
  EXPECT_TRUE(sdk::MediationAds::LoadRequests().empty());
  EXPECT_FALSE(sdk::DirectAds::IsInitialised());
  EXPECT_FALSE(sdk::MediationAds::IsInitialised());
  EXPECT_FALSE(sdk::InGameAds::IsInitialised());
  EXPECT_TRUE(Stage().OnScreen().empty());
  EXPECT_TRUE(Events("analytics", "ad_impression").empty());

  sdk::ConsentService::AnswerAhead(true);
  AdConsent::Settled();
  RunFor(3);
  EXPECT_FALSE(D().waitsForConsent);
  EXPECT_FALSE(M().waitsForConsent);
  EXPECT_TRUE(sdk::DirectAds::IsInitialised());
  EXPECT_TRUE(sdk::MediationAds::IsInitialised());
  EXPECT_TRUE(sdk::InGameAds::IsInitialised());
  EXPECT_FALSE(sdk::DirectAds::LoadRequests().empty());
  EXPECT_TRUE(sdk::DirectAds::personalisedAds());
  EXPECT_TRUE(sdk::MediationAds::hasUserConsent());
}

}  // namespace
}  // namespace adstest
