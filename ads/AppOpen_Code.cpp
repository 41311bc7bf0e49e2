/*
 * Keeps one full-screen ad in _ad and runs it through a loop of load, show and replace.
 * CallingAppOpen starts the launch routine, and later returns to the app arrive through OnPause
 * and go straight to ShowAppOpenAdIfAvailable. The load callback stores the ad with its expiry and
 * attaches the handlers; a close or a failed show then drops that ad and asks for the next.
 */
#include "ads/AppOpen_Code.hpp"

#include "ads/AdConsent.hpp"
#include "ads/Admob.hpp"
#include "ads/AdsManager.hpp"
#include "ads/GadsmeAdsManager.hpp"
#include "engine/Prefs.hpp"

namespace game {

bool AppOpen_Code::AdsStop() { return engine::Prefs::GetInt("AdsStop") == 1; }

engine::Routine AppOpen_Code::LoadAndCallFirstAd() {
  co_await engine::Seconds(0.5f);
  LoadOpenApp();
  // The routine tries only once: an ad that arrives after these 3 s stays in _ad for the next
  // return to the app.
  co_await engine::Seconds(3);
  if (engine::Prefs::GetInt("firstTimeAppOpen") == 1)
    ShowAppOpenAdIfAvailable();
  else
    engine::Prefs::SetInt("firstTimeAppOpen", 1);
}

void AppOpen_Code::CallingAppOpen() { StartRoutine(LoadAndCallFirstAd()); }

void AppOpen_Code::LoadOpenApp() {
  if (AdsStop() || !AdConsent::CanRequestAds()) return;
  try {
    if (_ad) _ad->Destroy();
    _ad.reset();
    engine::Ref<AppOpen_Code> self(this);
    sdk::DirectFullScreen::LoadAppOpen(
        AppOpenId, screenOrientation, sdk::AdQuery{},
        [self](std::shared_ptr<sdk::DirectFullScreen> ad, std::optional<sdk::DirectFault> fault) {
          if (!self || fault || !ad) return;  // no retry: the next close, failed show or launch loads again
          self->_ad = ad;
          // With the default TIMEOUT, an ad loaded at 10:00 may be shown until just before 14:00
          // local time.
          self->_expireTime = engine::LocalTime::Now() + self->TIMEOUT;
          self->RegisterEventHandlers(ad);
        });
  } catch (...) {
  }
}

bool AppOpen_Code::IsAppOpenAdTimedOut() const { return _ad && engine::LocalTime::Now() < _expireTime; }

void AppOpen_Code::ShowAppOpenAdIfAvailable() {
  if (AdsStop()) return;
  if (Admob* direct = Admob::_instance.get(); direct && direct->isPausedDuetoAd) {
    // The return from an interstitial, a video or an opened large banner uses up its turn.
    direct->isPausedDuetoAd = false;
    return;
  }
  try {
    if (_ad && !isShowingAd && IsAppOpenAdTimedOut()) _ad->Show();
  } catch (...) {
  }
}

void AppOpen_Code::RegisterEventHandlers(const std::shared_ptr<sdk::DirectFullScreen>& ad) {
  if (!ad) return;
  engine::Ref<AppOpen_Code> self(this);
  ad->onOpened = [self] {
    if (!self) return;
    self->isShowingAd = true;
    if (AdsManager* mediation = AdsManager::instance.get()) mediation->HideBanner();
    if (GadsmeAdsManager* placement = GadsmeAdsManager::intance.get()) placement->HideGadsMeAd();
  };
  ad->onClosed = [self] {
    if (!self) return;
    // The ad is dropped before LoadOpenApp, which would otherwise call Destroy on it while its own
    // handler is still running.
    self->_ad.reset();
    self->isShowingAd = false;
    self->LoadOpenApp();
    if (AdsManager* mediation = AdsManager::instance.get()) mediation->ShowBanner();
    if (GadsmeAdsManager* placement = GadsmeAdsManager::intance.get()) placement->ShowGadsMeAd();
  };
  ad->onShowFailed = [self](const sdk::DirectFault&) {
    if (!self) return;
    self->_ad.reset();
    self->LoadOpenApp();
  };
  ad->onPaid = [self](const sdk::AdAmount& amount) {
    if (self) self->paidEvent(amount.valueMicros);
  };
}

void AppOpen_Code::OnPause(bool paused) {
  if (!paused && !APPopendelay) ShowAppOpenAdIfAvailable();
}

void AppOpen_Code::paidEvent(int64_t value) {
  try {
    ReportDirectPaid(value);
  } catch (...) {
  }
}

}  // namespace game
