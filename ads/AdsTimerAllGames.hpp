#pragma once
#include "engine/Component.hpp"
#include "engine/Object.hpp"

namespace game {

// The interstitial timer: lets a request through only after the pause since the last one has run out.
// One live instance, kept across scene loads; its state is not stored, so every app start begins Ready.
class AdsTimerAllGames : public engine::Component {
 public:
  static engine::Ref<AdsTimerAllGames> instance;
  static float timeLeft;  // remaining pause in seconds

  bool isShowAd = true;  // the next request may show an ad
  bool TimerOn = false;  // the pause counts down

  void Awake() override;
  void Start() override;
  void Update() override;

  // The paced request: dropped while the pause runs.
  void ShowInterstitialAd();
  // Restarts the pause without showing anything.
  void resetTimer();

 private:
  // The pause for a level count: InGameAdTimer up to level 20, InGameAdTimer2 above.
  static float PauseFor(int level);
};

}  // namespace game
