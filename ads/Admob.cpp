/*
 * Runs the direct network's banner, interstitial and rewarded video, each held in one static slot.
 * Start, or AdConsent::Settled after a wait, leads to StartNetwork, whose completion callback
 * requests the three formats and sets off the app-open and big-banner components. A request
 * destroys the old ad, loads a new one and attaches handlers that report revenue; closing a
 * full-screen ad requests its successor. The "AdsStop" preference and the consent answer are read
 * again at each request, so a change takes effect without a restart.
 */
#include "ads/Admob.hpp"

#include <stdexcept>

#include "ads/AdConsent.hpp"
#include "ads/AdsManager.hpp"
#include "ads/AppOpen_Code.hpp"
#include "ads/BigBanner.hpp"
#include "engine/Prefs.hpp"
#include "sdk/attribution/Attribution.hpp"
#include "sdk/remote_config/ServiceAnalytics.hpp"

namespace game {

std::shared_ptr<sdk::DirectBanner> Admob::bannerView;
std::shared_ptr<sdk::DirectFullScreen> Admob::interstitial;
std::shared_ptr<sdk::DirectFullScreen> Admob::rewardedAd;
engine::Ref<Admob> Admob::_instance;

// Converts micro-units to whole units: 2500 becomes 0.0025. A float holds whole numbers exactly
// only up to 16777216, so payments above about 16.78 units may be rounded slightly.
void ReportDirectPaid(int64_t micros) {
  // Single precision first, as the network's own reports compute it.
  double amount = double(float(micros) / 1000000.0f);
  sdk::AdRevenueRecord record;
  record.source = "admob_sdk";
  record.revenue = amount;
  record.currency = "USD";
  sdk::Attribution::RecordAdRevenue(record);
  sdk::ServiceAnalytics::LogEvent(
      "ad_impression", {{"ad_platform", std::string("AdMob")}, {"value", amount}, {"currency", std::string("USD")}});
}

Admob::Admob() {
  // Invoke finds the method by this string, so it must match the one used in OnRewardEarned.
  RegisterMethod("DelayRequest", [this] { DelayRequest(); });
}

Admob& Admob::Live() {
  if (Admob* a = _instance.get()) return *a;
  throw std::runtime_error("no direct-network client");
}

bool Admob::AdsStop() { return engine::Prefs::GetInt("AdsStop") == 1; }

void Admob::Awake() {
  // An instance already in the slot keeps it; a later one does not take over.
  if (!_instance) _instance = this;
  _appOpen = gameObject()->GetComponent<AppOpen_Code>();
  BigBanner = gameObject()->GetComponent<game::BigBanner>();
}

void Admob::Start() {
  if (AdsStop()) return;
  if (!AdConsent::CanRequestAds()) {
    // AdConsent::Settled looks for this flag. The "AdsStop" return above leaves it false, so a
    // switched-off client is not started later either.
    waitsForConsent = true;
    return;
  }
  StartNetwork();
}

void Admob::StartNetwork() {
  waitsForConsent = false;
  try {
    // The consent answer goes out before initialisation, so the first requests already follow it.
    AdConsent::ApplyToNetworks();
    sdk::DirectAds::SetPauseInBackground(true);
    engine::Ref<Admob> self(this);
    // The callback may arrive after this component is gone, so it holds a Ref and tests it before
    // use.
    sdk::DirectAds::Initialise([self] {
      if (self) self->OnInitialisationComplete();
    });
  } catch (...) {
  }
}

void Admob::OnInitialisationComplete() {
  RequestBanner();
  RequestInterstitial();
  if (AppOpen_Code* appOpen = _appOpen.get()) appOpen->StartRoutine(appOpen->LoadAndCallFirstAd());
  if (game::BigBanner* big = BigBanner.get()) big->RequestBanner();
  RequesRewardAd();
}

// ---- Standard banner

void Admob::RequestBanner() {
  if (AdsStop() || !AdConsent::CanRequestAds()) return;
  try {
    if (bannerView) bannerView->Destroy();
    bannerView =
        std::make_shared<sdk::DirectBanner>(isTestIdOn ? test_bannerID : bannerID, sdk::AdKind::Banner, adPosition);
    // Handlers go on before Load, so an early failure is heard too.
    ListenToAdEvents();
    bannerView->Load(sdk::AdQuery{});
    if (BannerDummy && !BannerDummy->activeSelf()) BannerDummy->SetActive(true);
  } catch (...) {
  }
}

void Admob::ListenToAdEvents() {
  if (AdsStop() || !bannerView) return;
  try {
    engine::Ref<Admob> self(this);
    bannerView->onLoadFailed = [self](const sdk::DirectFault&) {
      if (self) self->bannerHide();
    };
    bannerView->onPaid = [self](const sdk::AdAmount& amount) {
      if (self) self->paidEvent(amount.valueMicros);
    };
  } catch (...) {
  }
}

// Driven by the mediation banner's state: while that one is up, the direct banner is hidden;
// otherwise it is shown, or requested if there is none yet. AdsManager therefore updates
// isBannerShowing before calling here.
void Admob::bannerShow() {
  if (AdsStop()) return;
  try {
    AdsManager* mediation = AdsManager::instance.get();
    if (!mediation) return;
    if (!mediation->isBannerShowing) {
      if (bannerView)
        bannerView->Show();
      else
        RequestBanner();
    } else if (bannerView) {
      bannerView->Hide();
    }
  } catch (...) {
  }
}

void Admob::bannerHide() {
  if (AdsStop()) return;
  try {
    if (bannerView) bannerView->Hide();
  } catch (...) {
  }
}

void Admob::BannerTop() {
  if (AdsStop()) return;
  try {
    if (bannerView) bannerView->MoveTo(sdk::AdPlace::TopCenter);
  } catch (...) {
  }
}

void Admob::BannerBottom() {
  if (AdsStop()) return;
  try {
    if (bannerView) bannerView->MoveTo(sdk::AdPlace::BottomCenter);
  } catch (...) {
  }
}

void Admob::DestroyBanner() {
  if (AdsStop()) return;
  try {
    if (bannerView) bannerView->Destroy();
    // Emptying the slot makes the next bannerShow request a fresh banner instead of showing a
    // destroyed one.
    bannerView.reset();
  } catch (...) {
  }
}

// ---- Interstitial

void Admob::RequestInterstitial() {
  if (AdsStop() || !AdConsent::CanRequestAds()) return;
  try {
    if (interstitial) interstitial->Destroy();
    // The slot stays empty until the load succeeds, so nothing can show the destroyed ad
    // meanwhile.
    interstitial.reset();
    engine::Ref<Admob> self(this);
    sdk::DirectFullScreen::Load(
        sdk::AdKind::Interstitial, isTestIdOn ? test_interstitialID : interstitialID, sdk::AdQuery{},
        [self](std::shared_ptr<sdk::DirectFullScreen> ad, std::optional<sdk::DirectFault> fault) {
          if (!self || fault || !ad) return;  // the next request loads again
          interstitial = ad;
          self->InterstitialRegisterEventHandlers(ad);
        });
  } catch (...) {
  }
}

void Admob::InterstitialRegisterEventHandlers(const std::shared_ptr<sdk::DirectFullScreen>& ad) {
  if (AdsStop() || !ad) return;
  try {
    engine::Ref<Admob> self(this);
    ad->onPaid = [self](const sdk::AdAmount& amount) {
      if (self) self->paidEvent(amount.valueMicros);
    };
    ad->onClosed = [self] {
      if (self) self->RequestInterstitial();
    };
  } catch (...) {
  }
}

// Asking has a side effect: with no showable ad it starts a load. The answer is then true only if
// that load finished within the call, so callers normally get false and succeed on a later try.
bool Admob::HasAdmobInterstialAvaible() {
  if (AdsStop()) return false;
  try {
    if (!interstitial || !interstitial->CanShow()) RequestInterstitial();
    return interstitial && interstitial->CanShow();
  } catch (...) {
    return false;
  }
}

void Admob::ShowInterstialAd() {
  if (AdsStop()) return;
  try {
    if (!interstitial) return;
    interstitial->Show();
    // Reached only when Show did not throw.
    isPausedDuetoAd = true;
  } catch (...) {
  }
}

// ---- Rewarded video

void Admob::RequesRewardAd() {
  if (AdsStop() || !AdConsent::CanRequestAds()) return;
  try {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd.reset();
    engine::Ref<Admob> self(this);
    sdk::DirectFullScreen::Load(
        sdk::AdKind::Rewarded, isTestIdOn ? test_rewardID : rewardID, sdk::AdQuery{},
        [self](std::shared_ptr<sdk::DirectFullScreen> ad, std::optional<sdk::DirectFault> fault) {
          if (!self || fault || !ad) return;
          rewardedAd = ad;
          self->RewardedRegisterEventHandlers(ad);
        });
  } catch (...) {
  }
}

void Admob::RewardedRegisterEventHandlers(const std::shared_ptr<sdk::DirectFullScreen>& ad) {
  if (AdsStop() || !ad) return;
  try {
    engine::Ref<Admob> self(this);
    ad->onPaid = [self](const sdk::AdAmount& amount) {
      if (self) self->paidEvent(amount.valueMicros);
    };
    // Closing reloads whether or not a reward was earned.
    ad->onClosed = [self] {
      if (self) self->DelayRequest();
    };
  } catch (...) {
  }
}

void Admob::ShowRewardAd() {
  if (AdsStop()) return;
  try {
    if (rewardedAd && rewardedAd->CanShow()) {
      engine::Ref<Admob> self(this);
      rewardedAd->Show([self] {
        if (self) self->OnRewardEarned();
      });
      isPausedDuetoAd = true;
    } else {
      // Nothing is shown or granted this time; the load serves a later call.
      RequesRewardAd();
    }
  } catch (...) {
  }
}

// The reward itself lives in AdsManager::_rewarded, shared by both networks, so without a
// mediation client there is nothing to grant. It is copied before the call because it may replace
// _rewarded while running.
void Admob::OnRewardEarned() {
  // The one place the direct network grants a reward.
  if (AdsManager* mediation = AdsManager::instance.get())
    if (AdsManager::Rewarded reward = mediation->_rewarded) reward();
  Invoke("DelayRequest", 0.1f);
}

bool Admob::HasRewardedAvaiable() {
  if (AdsStop()) return false;
  try {
    if (!rewardedAd || !rewardedAd->CanShow()) RequesRewardAd();
    return rewardedAd && rewardedAd->CanShow();
  } catch (...) {
    return false;
  }
}

void Admob::DelayRequest() { RequesRewardAd(); }

// Runs inside SDK callbacks, so a failing report is swallowed here and does not travel back into
// the SDK.
void Admob::paidEvent(int64_t value) {
  try {
    ReportDirectPaid(value);
  } catch (...) {
  }
}

}  // namespace game
