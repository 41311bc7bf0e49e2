#pragma once
#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "engine/Rendering.hpp"
#include "sdk/ingame_ads/InGameAds.hpp"

namespace game {

// Drives the in-game ad placement: initialises its SDK with the camera the placement is seen
// through, and lets others switch the placement's image off (hard-level intros, app-open ads) and on.
// Lives with its scene; every start of the scene sets it up again.
class GadsmeAdsManager : public engine::Component {
 public:
  engine::Ref<engine::Camera> _mainCamera;
  engine::Ref<sdk::PlacementImage> rawImg;
  static engine::Ref<GadsmeAdsManager> intance;

  bool waitsForConsent = false;  // started before the consent answer; AdConsent starts it

  void Start() override;
  void OnDestroy() override;
  void StartPlacement();

  void ShowGadsMeAd();
  void HideGadsMeAd();
  void OnGamePhaseChange(engine::Camera* camera);
  void OnImpressionReceived(const sdk::PlacementImpression& impression);

 private:
  int impressionToken_ = 0;
};

}  // namespace game
