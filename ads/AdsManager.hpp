#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Object.hpp"
#include "sdk/AdStage.hpp"
#include "sdk/ads_mediation/MediationAds.hpp"

namespace game {

// The client of the ad-mediation network: interstitial, rewarded video, banner and medium rectangle,
// with bounded retries and revenue reports; it holds the one pending reward callback of the app.
// Off for good where the memory gate set "MaxAdStop". One live instance, kept across scene loads.
class AdsManager : public engine::Component {
 public:
  // The reward to grant: takes nothing, returns nothing, bound to one method of one object.
  using Rewarded = std::function<void()>;

  static engine::Ref<AdsManager> instance;

  std::string maxSdkKey;
  std::string InterstitialAdUnitId_Android;
  std::string RewardedAdUnitId_Android;
  std::string BannerAdUnitId;
  std::string MRecAdUnitId;
  sdk::AdPlace bannerPosition = sdk::AdPlace::BottomCenter;
  static std::string InterstitialAdUnitId;
  static std::string RewardedAdUnitId;
  int32_t interRequestTime = 0;
  int32_t rewardRequestTime = 0;
  bool isBannerShowing = false;
  std::function<void(bool)> Callback;  // told false when a rewarded flow fails or closes; then cleared
  Rewarded _rewarded;
  bool isMrecShowing = false;  // an MREC is loaded (not necessarily on screen)
  bool isMaxInitialized = false;
  bool waitsForConsent = false;  // LoadAds came before the consent answer; AdConsent calls it again
  int32_t currentCount = 0;
  engine::Ref<engine::GameObject> BannerDummy;

  AdsManager();
  void Awake() override;

  // The live instance; throws when there is none, so callers' catch-alls end the operation.
  static AdsManager& Live();

  void LoadAds();
  void SelfDestroy();

  // Interstitial
  void InitializeInterstitialAds();
  void LoadInterstitial();
  void RequestInter();
  void ShowMaxInterstitial();
  // The routing rule between the two networks.
  void ShowInterstitial();
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const sdk::MediationAdInfo& info);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const sdk::MediationError& error);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const sdk::MediationError& error,
                                            const sdk::MediationAdInfo& info);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const sdk::MediationAdInfo& info);

  // Rewarded video
  void InitializeRewardedAds();
  void LoadRewardedAd();
  void RequestVideo();
  bool IsVideoLoaded() const;
  void ShowRewardedAd();
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const sdk::MediationAdInfo& info);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const sdk::MediationError& error);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const sdk::MediationError& error,
                                        const sdk::MediationAdInfo& info);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const sdk::MediationAdInfo& info);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const sdk::MediationAdInfo& info);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId);

  // Banner and MREC
  void InitializeBannerAds();
  void ShowBanner();
  void HideBanner();
  void OnBannerAdLoadedEvent(const std::string& adUnitId, const sdk::MediationAdInfo& info);
  void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const sdk::MediationError& error);
  void InitializeMRecAds();
  void ShowMRECBanner();
  void ShowMRECBannerPosition(sdk::AdPlace position);
  void HideMRECBanner();

  // Revenue of every paid impression, any format.
  void AdRevenuePaidEvent(const std::string& adUnitId, const sdk::MediationAdInfo& info);

  void MuteAudio();

 private:
  void OnInitialised();
  // Runs `handler` on this instance while it lives.
  template <class... A>
  std::function<void(A...)> Bound(void (AdsManager::*handler)(A...));
};

}  // namespace game
