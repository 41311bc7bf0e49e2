#pragma once
#include <cstdint>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Object.hpp"
#include "engine/Routine.hpp"

namespace game {

// The countdown panel: while its scene is open, every AdTimer seconds it announces "Ad in 3",
// "Ad in 2", "Ad in 1" and then asks for an interstitial, bypassing the interstitial timer's pause.
class AdsTimer : public engine::Component {
 public:
  static engine::Ref<AdsTimer> instance;
  static bool timeCompleted;  // true during the final three-second announcement

  int32_t timeInSec = 20;                        // seconds left until the announcement
  engine::Ref<engine::GameObject> AdTimerPanel;  // its first child carries the message text

  void Start() override;
  // One tick of the countdown.
  engine::Routine CountDownForAds();
  void RestartCountDown();
  bool CheckForTimeCompletion();

 private:
  void SetMessage(const char* text);
};

}  // namespace game
