/*
 * Sets up the in-game placement for one live instance and passes camera and visibility changes on
 * to it. Start claims the static reference, hands over the camera, then either initialises the SDK
 * or leaves waitsForConsent set until StartPlacement is called. Impressions are subscribed to in
 * both cases and released in OnDestroy.
 */
#include "ads/GadsmeAdsManager.hpp"

#include "ads/AdConsent.hpp"
#include "engine/App.hpp"
#include "engine/Log.hpp"

namespace game {

engine::Ref<GadsmeAdsManager> GadsmeAdsManager::intance;

void GadsmeAdsManager::Start() {
  if (GadsmeAdsManager* live = intance.get(); live && live != this) {
    // A second instance leaves before it subscribes, so its token stays 0 and its OnDestroy
    // releases nothing.
    app()->Destroy(gameObject());
    return;
  }
  intance = this;
  sdk::InGameAds::SetCamera(_mainCamera.get());
  if (AdConsent::CanRequestAds())
    StartPlacement();
  else
    waitsForConsent = true;
  engine::Ref<GadsmeAdsManager> self(this);
  impressionToken_ = sdk::InGameAds::SubscribeImpression([self](const sdk::PlacementImpression& impression) {
    if (self) self->OnImpressionReceived(impression);
  });
}

void GadsmeAdsManager::StartPlacement() {
  waitsForConsent = false;
  sdk::InGameAds::Initialise();
}

void GadsmeAdsManager::OnDestroy() {
  if (impressionToken_) sdk::InGameAds::UnsubscribeImpression(impressionToken_);
  impressionToken_ = 0;
}

void GadsmeAdsManager::ShowGadsMeAd() {
  if (sdk::PlacementImage* img = rawImg.get()) img->SetEnabled(true);
}

void GadsmeAdsManager::HideGadsMeAd() {
  if (sdk::PlacementImage* img = rawImg.get()) img->SetEnabled(false);
}

void GadsmeAdsManager::OnGamePhaseChange(engine::Camera* camera) { sdk::InGameAds::SetCamera(camera); }

void GadsmeAdsManager::OnImpressionReceived(const sdk::PlacementImpression& impression) {
  engine::Debug::Log("  placementId: " + impression.placementId);
}

}  // namespace game
