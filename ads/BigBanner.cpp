/*
 * Requests a rectangle banner, keeps it hidden, and switches it on and off on demand. Showing
 * picks one of two sources, the mediation network's rectangle first, while hiding covers both. The
 * view is static, so a request from one instance replaces the view that another made.
 */
#include "ads/BigBanner.hpp"

#include "ads/AdConsent.hpp"
#include "ads/Admob.hpp"
#include "ads/AdsManager.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"

namespace game {

engine::Ref<BigBanner> BigBanner::instance;
std::shared_ptr<sdk::DirectBanner> BigBanner::bannerView;

void BigBanner::Awake() { instance = this; }

void BigBanner::RequestBanner() {
  if (!AdConsent::CanRequestAds()) return;
  if (bannerView) bannerView->Destroy();
  Admob* direct = Admob::_instance.get();
  const bool test = direct && direct->isTestIdOn;
  bannerView =
      std::make_shared<sdk::DirectBanner>(test ? test_bannerID : bannerID, sdk::AdKind::MediumRectangle, adsPosition);
  ListenToAdEvents(bannerView);
  bannerView->Load(sdk::AdQuery{});
  bannerView->Hide();
}

void BigBanner::toSenRquest() { RequestBanner(); }

void BigBanner::ListenToAdEvents(const std::shared_ptr<sdk::DirectBanner>& view) {
  if (!view) return;
  engine::Ref<BigBanner> self(this);
  // AppOpen_Code reads this flag on the next return to the app, clears it and skips its own ad
  // once.
  view->onOpened = [] {
    if (Admob* direct = Admob::_instance.get()) direct->isPausedDuetoAd = true;
  };
  view->onPaid = [self](const sdk::AdAmount& amount) {
    engine::Debug::Log("BigBanner view paid " + std::to_string(amount.valueMicros) + " " + amount.currencyCode + ".");
    if (self) self->paidEvent(amount.valueMicros);
  };
}

void BigBanner::bannerBigBannerShow() {
  AdsManager* mediation = AdsManager::instance.get();
  if (engine::Prefs::GetInt("MaxAdStop") == 0 && mediation && mediation->isMrecShowing) {
    mediation->ShowMRECBanner();
    return;
  }
  if (bannerView)
    bannerView->Show();
  else
    RequestBanner();
}

void BigBanner::bannerBigBannerHide() {
  // Which of the two was shown is not remembered, so both are hidden.
  if (AdsManager* mediation = AdsManager::instance.get()) mediation->HideMRECBanner();
  if (bannerView) bannerView->Hide();
}

void BigBanner::paidEvent(int64_t value) { ReportDirectPaid(value); }

}  // namespace game
