/*
 * Runs the mediation network's ads and decides which network serves an interstitial or a rewarded
 * video. Awake schedules LoadAds, which waits for consent, then initialises the SDK; its callback
 * OnInitialised subscribes the event handlers and starts the first loads. From then on the events
 * drive the work: a failed load is retried a bounded number of times, a closed ad loads the next,
 * and banner results decide whether the direct network's banner shows instead. The "MaxAdStop"
 * preference is read again at nearly each step, so the gate also works after start-up.
 */
#include "ads/AdsManager.hpp"

#include <stdexcept>

#include "ads/AdConsent.hpp"
#include "ads/Admob.hpp"
#include "engine/App.hpp"
#include "engine/Prefs.hpp"
#include "engine/Time.hpp"
#include "sdk/attribution/Attribution.hpp"
#include "sdk/game_analytics/GameEvents.hpp"
#include "sdk/remote_config/ServiceAnalytics.hpp"
#include "services/FirebaseManager.hpp"
#include "services/Statics.hpp"

namespace game {

using sdk::AdKind;
using sdk::MediationAds;

engine::Ref<AdsManager> AdsManager::instance;
std::string AdsManager::InterstitialAdUnitId;
std::string AdsManager::RewardedAdUnitId;

namespace {

// The two tests differ for values other than 0 and 1: a stored 2 counts as set, but does not stop
// the methods that test for exactly 1.
bool MaxAdStop() { return engine::Prefs::GetInt("MaxAdStop") == 1; }
bool MaxAdStopSet() { return engine::Prefs::GetInt("MaxAdStop") != 0; }

// The direct client, for the steps that hand over to it; absent, the step is skipped.
Admob* Direct() { return Admob::_instance.get(); }

}  // namespace

// Invoke calls these methods by string, so each name must match the one given to Invoke.
AdsManager::AdsManager() {
  RegisterMethod("LoadAds", [this] { LoadAds(); });
  RegisterMethod("LoadInterstitial", [this] { LoadInterstitial(); });
  RegisterMethod("LoadRewardedAd", [this] { LoadRewardedAd(); });
}

AdsManager& AdsManager::Live() {
  if (AdsManager* m = instance.get()) return *m;
  throw std::runtime_error("no mediation client");
}

// The returned function holds a Ref, not a bare pointer, so an SDK event that arrives after this
// instance is destroyed does nothing. The argument types are taken from the handler, so references
// pass through without a copy.
template <class... A>
std::function<void(A...)> AdsManager::Bound(void (AdsManager::*handler)(A...)) {
  engine::Ref<AdsManager> self(this);
  return [self, handler](A... args) {
    if (AdsManager* m = self.get()) (m->*handler)(args...);
  };
}

void AdsManager::Awake() {
  // A duplicate removes itself and returns before Invoke, so it neither takes the slot nor
  // initialises the SDK a second time.
  if (instance && instance.get() != this) {
    app()->Destroy(gameObject());
    return;
  }
  instance = this;
  app()->KeepAcrossSceneLoads(gameObject());
  Invoke("LoadAds", 0.01f);
}

void AdsManager::LoadAds() {
  if (MaxAdStop()) return;
  // Set on each call, so the call from AdConsent::Settled clears it. When the gate is closed the
  // return above comes first, and the flag stays as it was.
  waitsForConsent = !AdConsent::CanRequestAds();
  if (waitsForConsent) return;
  AdConsent::ApplyToNetworks();
  // Loads and shows read the static ids, so these must be filled in before initialisation can
  // trigger the first load.
  InterstitialAdUnitId = InterstitialAdUnitId_Android;
  RewardedAdUnitId = RewardedAdUnitId_Android;
  engine::Ref<AdsManager> self(this);
  // Subscribed before Initialise, so a completion that comes at once is not missed.
  MediationAds::Initialised().Add([self] {
    if (self) self->OnInitialised();
  });
  MediationAds::SetKey(maxSdkKey);
  MediationAds::Initialise();
}

void AdsManager::OnInitialised() {
  // Until this is true, ShowRewardedAd does nothing, IsVideoLoaded answers false and
  // ShowInterstitial does not choose mediation.
  isMaxInitialized = true;
  InitializeInterstitialAds();
  InitializeBannerAds();
  InitializeMRecAds();
  InitializeRewardedAds();
  sdk::GameEvents::SubscribeMediationImpressions();
}

void AdsManager::SelfDestroy() {
  // The slot is emptied first, so from here on Live throws and AdConsent finds no client, even if
  // the object itself is removed later.
  instance.reset();
  app()->Destroy(gameObject());
}

// ---- Interstitial

void AdsManager::InitializeInterstitialAds() {
  if (MaxAdStop() || !MediationAds::IsInitialised()) return;
  try {
    // The handlers are added before the first load, so its result reaches the retry logic.
    auto& e = MediationAds::Events(AdKind::Interstitial);
    e.loaded.Add(Bound(&AdsManager::OnInterstitialLoadedEvent));
    e.loadFailed.Add(Bound(&AdsManager::OnInterstitialLoadFailedEvent));
    e.hidden.Add(Bound(&AdsManager::OnInterstitialHiddenEvent));
    e.displayFailed.Add(Bound(&AdsManager::OnInterstitialAdFailedToDisplayEvent));
    e.revenuePaid.Add(Bound(&AdsManager::AdRevenuePaidEvent));
    LoadInterstitial();
  } catch (...) {
  }
}

void AdsManager::LoadInterstitial() {
  if (MaxAdStop() || !MediationAds::IsInitialised()) return;
  try {
    // The mute setting is passed on at each load, so a changed "Audio" preference takes effect
    // with the next ad loaded.
    MuteAudio();
    MediationAds::Load(AdKind::Interstitial, InterstitialAdUnitId);
  } catch (...) {
  }
}

void AdsManager::RequestInter() {
  if (MaxAdStop() || !MediationAds::IsInitialised()) return;
  try {
    if (!MediationAds::IsReady(AdKind::Interstitial, InterstitialAdUnitId)) LoadInterstitial();
  } catch (...) {
  }
}

// Does not test readiness itself; ShowInterstitial does that before calling.
void AdsManager::ShowMaxInterstitial() {
  if (MaxAdStop()) return;
  try {
    MediationAds::Show(AdKind::Interstitial, InterstitialAdUnitId);
  } catch (...) {
  }
}

// The first AdmobCounter calls go to the direct network. With a counter of 2, stored counts 0 and
// 1 go direct and raise the count to 2; the third call then prefers mediation. The count is kept
// in the preferences and only rises here, so the direct-first phase does not begin again on the
// next run.
void AdsManager::ShowInterstitial() {
  try {
    currentCount = engine::Prefs::GetInt("AdmobCount");
    // Live throws when there is no direct client, which ends the whole rule in the catch below.
    auto directOnly = [] {
      Admob& direct = Admob::Live();
      if (direct.HasAdmobInterstialAvaible()) {
        direct.isPausedDuetoAd = true;
        direct.ShowInterstialAd();
        Statics::GA_InterstitialEventAdmobSDK();
      } else {
        direct.RequestInterstitial();
      }
    };
    if (int64_t(currentCount) < FirebaseManager::AdmobCounter) {
      currentCount += 1;
      // Saved before the ad is tried, so a turn is used up even when no direct ad was ready.
      engine::Prefs::SetInt("AdmobCount", currentCount);
      directOnly();
    } else if (isMaxInitialized && MediationAds::IsReady(AdKind::Interstitial, InterstitialAdUnitId) &&
               engine::Prefs::GetInt("MaxAdStop") == 0) {
      Admob::Live().isPausedDuetoAd = true;
      ShowMaxInterstitial();
      Statics::GA_InterstitialEventMaxSDK();
    } else {
      // Mediation has nothing to show: a load is started for a later call, and the direct network
      // gets this one.
      LoadInterstitial();
      directOnly();
    }
  } catch (...) {
    // A missing client or a failing SDK ends the rule where it failed.
  }
}

// Counts retries, despite its name; a successful load gives back the full allowance.
void AdsManager::OnInterstitialLoadedEvent(const std::string&, const sdk::MediationAdInfo&) { interRequestTime = 0; }

// Starting from 0, the first three failures raise the count to 1, 2 and 3 and each schedules a
// load five seconds later. The fourth finds 3 and schedules nothing, so a device without a
// connection does not retry forever.
void AdsManager::OnInterstitialLoadFailedEvent(const std::string&, const sdk::MediationError&) {
  if (interRequestTime <= 2) {
    interRequestTime += 1;
    Invoke("LoadInterstitial", 5);
    engine::Time::SetTimeScale(1);
  }
}

void AdsManager::OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const sdk::MediationError& error,
                                                      const sdk::MediationAdInfo&) {
  // A failed display uses the same retry allowance as a failed load.
  OnInterstitialLoadFailedEvent(adUnitId, error);
}

void AdsManager::OnInterstitialHiddenEvent(const std::string&, const sdk::MediationAdInfo&) {
  Invoke("LoadInterstitial", 0.5f);
  // Puts the game back to normal speed in case it was stopped or slowed for the ad.
  engine::Time::SetTimeScale(1);
}

// ---- Rewarded video

void AdsManager::InitializeRewardedAds() {
  if (MaxAdStop() || !MediationAds::IsInitialised()) return;
  try {
    auto& e = MediationAds::Events(AdKind::Rewarded);
    e.loaded.Add(Bound(&AdsManager::OnRewardedAdLoadedEvent));
    e.loadFailed.Add(Bound(&AdsManager::OnRewardedAdLoadFailedEvent));
    e.hidden.Add(Bound(&AdsManager::OnRewardedAdHiddenEvent));
    e.displayFailed.Add(Bound(&AdsManager::OnRewardedAdFailedToDisplayEvent));
    e.rewardReceived.Add(Bound(&AdsManager::OnRewardedAdReceivedRewardEvent));
    e.revenuePaid.Add(Bound(&AdsManager::AdRevenuePaidEvent));
    LoadRewardedAd();
  } catch (...) {
  }
}

void AdsManager::LoadRewardedAd() {
  if (MaxAdStop()) return;
  try {
    MuteAudio();
    MediationAds::Load(AdKind::Rewarded, RewardedAdUnitId);
  } catch (...) {
  }
}

void AdsManager::RequestVideo() {
  if (MaxAdStop() || !MediationAds::IsInitialised()) return;
  try {
    // Loads only when no video is ready, so repeated calls do not replace one that is waiting.
    if (!MediationAds::IsReady(AdKind::Rewarded, RewardedAdUnitId)) LoadRewardedAd();
  } catch (...) {
  }
}

bool AdsManager::IsVideoLoaded() const {
  return isMaxInitialized && MediationAds::IsReady(AdKind::Rewarded, RewardedAdUnitId);
}

void AdsManager::ShowRewardedAd() {
  if (!isMaxInitialized) return;
  try {
    // An unready video or a gate set to anything but 0 hands this call to the direct network,
    // while mediation tries to load for the next one.
    if (!MediationAds::IsReady(AdKind::Rewarded, RewardedAdUnitId) || MaxAdStopSet()) {
      LoadRewardedAd();
      if (Admob* direct = Direct()) {
        direct->ShowRewardAd();
        direct->isPausedDuetoAd = true;
      }
      Statics::GA_RewardedEventAdmobSDK();
    } else {
      // The flag is raised before the ad opens, so it is already set when the ad takes over the
      // screen.
      if (Admob* direct = Direct()) direct->isPausedDuetoAd = true;
      MediationAds::Show(AdKind::Rewarded, RewardedAdUnitId);
      Statics::GA_RewardedEventMaxSDK();
    }
  } catch (...) {
  }
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string&, const sdk::MediationAdInfo&) { rewardRequestTime = 0; }

void AdsManager::OnRewardedAdLoadFailedEvent(const std::string&, const sdk::MediationError&) {
  // Taking the callback out before running it means it is told at most once, and a new one that it
  // installs while running is not wiped.
  if (auto cb = std::exchange(Callback, nullptr)) cb(false);
  // Same allowance as for interstitials: three scheduled retries, then none until a load succeeds
  // or a reward is received.
  if (rewardRequestTime <= 2) {
    rewardRequestTime += 1;
    Invoke("LoadRewardedAd", 5);
  }
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const sdk::MediationError&,
                                                  const sdk::MediationAdInfo&) {
  if (auto cb = std::exchange(Callback, nullptr)) cb(false);
}

// The false says only that the flow has ended: an earned reward goes through _rewarded, and
// OnRewardedAdReceivedRewardEvent leaves Callback alone.
void AdsManager::OnRewardedAdHiddenEvent(const std::string&, const sdk::MediationAdInfo&) {
  if (auto cb = std::exchange(Callback, nullptr)) cb(false);
  LoadRewardedAd();
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const sdk::MediationAdInfo&) {
  rewardRequestTime = 0;
  // The next load is requested before the reward runs, so it goes out even if the reward throws or
  // changes the scene.
  LoadRewardedAd();
  // A copy: the reward may reload the scene or place a new request.
  if (Rewarded reward = _rewarded) reward();
}

void AdsManager::OnRewardedAdDismissedEvent(const std::string&) { LoadRewardedAd(); }

// ---- Banner and MREC

void AdsManager::InitializeBannerAds() {
  if (MaxAdStop()) return;
  try {
    // An alpha of 0 makes the banner's background transparent.
    MediationAds::CreateView(AdKind::Banner, BannerAdUnitId, bannerPosition, engine::Color{0, 0, 0, 0});
    auto& e = MediationAds::Events(AdKind::Banner);
    e.loaded.Add(Bound(&AdsManager::OnBannerAdLoadedEvent));
    e.loadFailed.Add(Bound(&AdsManager::OnBannerAdLoadFailedEvent));
    e.revenuePaid.Add(Bound(&AdsManager::AdRevenuePaidEvent));
  } catch (...) {
  }
}

void AdsManager::ShowBanner() {
  if (MaxAdStop()) return;
  try {
    MediationAds::ShowView(AdKind::Banner, BannerAdUnitId);
  } catch (...) {
  }
}

void AdsManager::HideBanner() {
  if (MaxAdStop()) return;
  try {
    MediationAds::HideView(AdKind::Banner, BannerAdUnitId);
  } catch (...) {
  }
}

void AdsManager::OnBannerAdLoadedEvent(const std::string&, const sdk::MediationAdInfo&) {
  isBannerShowing = true;
  // Hides the direct banner first, so that two banners do not lie over each other.
  if (Admob* direct = Direct()) direct->bannerHide();
  ShowBanner();
  if (BannerDummy && !BannerDummy->activeSelf()) BannerDummy->SetActive(true);
}

void AdsManager::OnBannerAdLoadFailedEvent(const std::string&, const sdk::MediationError&) {
  // Must come before bannerShow, which reads this flag: if it were still true, the direct banner
  // would be hidden instead of shown.
  isBannerShowing = false;
  if (Admob* direct = Direct()) direct->bannerShow();
  HideBanner();
  if (BannerDummy) BannerDummy->SetActive(false);
}

// Loading only records that a rectangle is available; it comes on screen through ShowMRECBanner or
// ShowMRECBannerPosition.
void AdsManager::InitializeMRecAds() {
  if (MaxAdStop()) return;
  try {
    MediationAds::CreateView(AdKind::MediumRectangle, MRecAdUnitId, sdk::AdPlace::Center);
    auto& e = MediationAds::Events(AdKind::MediumRectangle);
    e.revenuePaid.Add(Bound(&AdsManager::AdRevenuePaidEvent));
    engine::Ref<AdsManager> self(this);
    e.loaded.Add([self](const std::string&, const sdk::MediationAdInfo&) {
      if (self) self->isMrecShowing = true;
    });
    e.loadFailed.Add([self](const std::string&, const sdk::MediationError&) {
      if (self) self->isMrecShowing = false;
    });
  } catch (...) {
  }
}

void AdsManager::ShowMRECBanner() {
  if (MaxAdStop() || !MediationAds::IsInitialised()) return;
  try {
    MediationAds::ShowView(AdKind::MediumRectangle, MRecAdUnitId);
  } catch (...) {
  }
}

void AdsManager::ShowMRECBannerPosition(sdk::AdPlace position) {
  MediationAds::CreateView(AdKind::MediumRectangle, MRecAdUnitId, position);
  MediationAds::ShowView(AdKind::MediumRectangle, MRecAdUnitId);
}

void AdsManager::HideMRECBanner() {
  if (MaxAdStop()) return;
  try {
    MediationAds::HideView(AdKind::MediumRectangle, MRecAdUnitId);
  } catch (...) {
  }
}

// ---- Revenue and mute

void AdsManager::AdRevenuePaidEvent(const std::string&, const sdk::MediationAdInfo& info) {
  try {
    sdk::ServiceAnalytics::LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                                      {"ad_source", info.networkName},
                                                      {"ad_unit_name", info.adUnitIdentifier},
                                                      {"ad_format", info.adFormat},
                                                      {"value", info.revenue},
                                                      {"currency", std::string("USD")}});
    sdk::AdRevenueRecord record;
    record.source = "applovin_max_sdk";
    record.revenue = info.revenue;
    record.currency = "USD";
    record.network = info.networkName;
    record.unit = info.adFormat + "_" + info.adUnitIdentifier;
    sdk::Attribution::RecordAdRevenue(record);
  } catch (...) {
  }
}

void AdsManager::MuteAudio() {
  if (MaxAdStop()) return;
  try {
    // Only a stored 0 mutes. A missing preference reads as 1, so ads have sound by default.
    MediationAds::SetMuted(engine::Prefs::GetInt("Audio", 1) == 0);
  } catch (...) {
  }
}

}  // namespace game
