#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Object.hpp"
#include "sdk/AdStage.hpp"
#include "sdk/ads_direct/DirectAds.hpp"

namespace game {

class BigBanner;
class AppOpen_Code;

// The direct network's revenue report of one paid impression of `micros` micro-units, shared by every
// component that shows its ads: an attribution record and the analytics event "ad_impression".
void ReportDirectPaid(int64_t micros);

// The client of the direct ad network: the standard banner when the mediation banner is not up,
// interstitials for the direct-first count and as the routing fallback, rewarded videos when the
// mediation network has none or is off. Off where the memory gate set "AdsStop". The authored object
// carrying it lives for the whole run.
class Admob : public engine::Component {
 public:
  // Made-up unit ids of our own; the settings replace them.
  static constexpr const char* kTestBannerId = "oneline-test/direct/banner";
  static constexpr const char* kTestInterstitialId = "oneline-test/direct/interstitial";
  static constexpr const char* kTestRewardId = "oneline-test/direct/rewarded";

  static std::shared_ptr<sdk::DirectBanner> bannerView;
  static std::shared_ptr<sdk::DirectFullScreen> interstitial;
  static std::shared_ptr<sdk::DirectFullScreen> rewardedAd;
  bool isTestIdOn = false;
  std::string test_bannerID = kTestBannerId;
  std::string test_interstitialID = kTestInterstitialId;
  std::string test_rewardID = kTestRewardId;
  std::string bannerID = kTestBannerId;
  std::string interstitialID = kTestInterstitialId;
  std::string rewardID = kTestRewardId;
  sdk::AdPlace adPosition = sdk::AdPlace::BottomCenter;
  static engine::Ref<Admob> _instance;
  bool isPausedDuetoAd = false;
  engine::Ref<AppOpen_Code> _appOpen;
  engine::Ref<game::BigBanner> BigBanner;
  engine::Ref<engine::GameObject> BannerDummy;

  bool waitsForConsent = false;  // started before the consent answer; AdConsent starts it

  Admob();
  void Awake() override;
  void Start() override;
  // Initialises the network, then loads every format.
  void StartNetwork();

  // The live instance; throws when there is none, so callers' catch-alls end the operation.
  static Admob& Live();

  // Standard banner
  void RequestBanner();
  void ListenToAdEvents();
  void bannerShow();
  void bannerHide();
  void BannerTop();
  void BannerBottom();
  void DestroyBanner();

  // Interstitial
  void RequestInterstitial();
  void InterstitialRegisterEventHandlers(const std::shared_ptr<sdk::DirectFullScreen>& ad);
  bool HasAdmobInterstialAvaible();
  void ShowInterstialAd();

  // Rewarded video
  void RequesRewardAd();
  void RewardedRegisterEventHandlers(const std::shared_ptr<sdk::DirectFullScreen>& ad);
  void ShowRewardAd();
  bool HasRewardedAvaiable();
  void DelayRequest();

  // Revenue of a paid impression, `value` in micro-units.
  void paidEvent(int64_t value);

 private:
  void OnInitialisationComplete();
  void OnRewardEarned();
  static bool AdsStop();
};

}  // namespace game
