#pragma once

namespace game {

// Ad-show events to game analytics, sent when an ad is handed to a network for showing.
class Statics {
 public:
  Statics() = delete;

  static void GA_InterstitialEventMaxSDK();
  static void GA_InterstitialEventAdmobSDK();
  static void GA_RewardedEventMaxSDK();
  static void GA_RewardedEventAdmobSDK();
};

}  // namespace game
