#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.hpp"
#include "engine/Object.hpp"
#include "sdk/AdStage.hpp"
#include "sdk/ads_direct/DirectAds.hpp"

namespace game {

// The large banner of the direct network: a medium rectangle shown on the end-of-level and failure
// panels, always loaded hidden and shown on demand; the mediation network's MREC takes its place when
// one is loaded. It has no memory gate of its own.
class BigBanner : public engine::Component {
 public:
  sdk::AdPlace adsPosition = sdk::AdPlace::Center;
  static engine::Ref<BigBanner> instance;  // the last instance created
  static std::shared_ptr<sdk::DirectBanner> bannerView;
  std::string test_bannerID = "oneline-test/direct/banner";
  std::string bannerID = "oneline-test/direct/banner";

  void Awake() override;
  void RequestBanner();
  void toSenRquest();
  void ListenToAdEvents(const std::shared_ptr<sdk::DirectBanner>& view);
  void bannerBigBannerShow();
  void bannerBigBannerHide();
  void paidEvent(int64_t value);
};

}  // namespace game
