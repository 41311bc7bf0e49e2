/*
 * Tells game analytics that an ad is being shown. The public methods differ only in the ad type,
 * network name and placement they hand to Show(), which turns a failure into a log warning so that
 * it does not reach the code showing the ad.
 */
#include "services/Statics.hpp"

#include <exception>
#include <string>

#include "engine/Log.hpp"
#include "sdk/game_analytics/GameEvents.hpp"

namespace game {

namespace {

using GA = sdk::GameEvents;

void Show(GA::AdType type, const char* sdkName, const char* placement) {
  try {
    GA::ReportAd(GA::AdAction::Show, type, sdkName, placement);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("Game analytics: ") + e.what());
  } catch (...) {
    engine::Debug::LogWarning(std::string("Game analytics: ") + "unknown failure");
  }
}

}  // namespace

// "Intersitial" is the placement name the dashboards already use.
void Statics::GA_InterstitialEventMaxSDK() { Show(GA::AdType::Interstitial, "MAX", "Intersitial"); }
// Shares its placement name with the MAX event, so the network name is what tells them apart.
void Statics::GA_InterstitialEventAdmobSDK() { Show(GA::AdType::Interstitial, "Admob", "Intersitial"); }
void Statics::GA_RewardedEventMaxSDK() { Show(GA::AdType::RewardedVideo, "MAX", "Rewarded"); }
void Statics::GA_RewardedEventAdmobSDK() { Show(GA::AdType::RewardedVideo, "Admob", "Rewarded"); }

}  // namespace game
