/*
 * Turns the stored consent answer into the ad networks' settings and releases the clients that
 * held back. Settled can run again without a second start, because StartNetwork and LoadAds both
 * clear waitsForConsent once requests are allowed.
 */
#include "ads/AdConsent.hpp"

#include "ads/Admob.hpp"
#include "ads/AdsManager.hpp"
#include "ads/GadsmeAdsManager.hpp"
#include "engine/TextStore.hpp"
#include "sdk/ads_direct/DirectAds.hpp"
#include "sdk/ads_mediation/MediationAds.hpp"
#include "sdk/consent/ConsentService.hpp"
#include "services/UmpManager.hpp"

namespace game {

bool AdConsent::CanRequestAds() { return sdk::ConsentService::CanRequestAds(); }

bool AdConsent::Personalised() {
  // With no stored purposes there is nothing to judge, so the general permission to request ads
  // decides alone.
  if (!engine::DefaultValues::HasKey(sdk::kPurposeConsentsKey)) return CanRequestAds();
  return UmpManager::Verdict(engine::DefaultValues::GetString(sdk::kPurposeConsentsKey), u'0') == u'1';
}

void AdConsent::ApplyToNetworks() {
  try {
    bool personalised = Personalised();
    sdk::DirectAds::SetPersonalisedAds(personalised);
    sdk::MediationAds::SetHasUserConsent(personalised);
  } catch (...) {
  }
}

void AdConsent::Settled() {
  if (!CanRequestAds()) return;
  ApplyToNetworks();
  // A client that is absent or did not wait is skipped.
  if (Admob* direct = Admob::_instance.get(); direct && direct->waitsForConsent) direct->StartNetwork();
  if (AdsManager* mediation = AdsManager::instance.get(); mediation && mediation->waitsForConsent) mediation->LoadAds();
  if (GadsmeAdsManager* placement = GadsmeAdsManager::intance.get(); placement && placement->waitsForConsent)
    placement->StartPlacement();
}

}  // namespace game
