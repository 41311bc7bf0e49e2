#pragma once
#include "engine/Component.hpp"
#include "engine/Object.hpp"

namespace game {

// The static front door for an interstitial, offered to any component; it applies no pause.
class AdCaller : public engine::Component {
 public:
  static engine::Ref<AdCaller> _inst;  // the first instance created

  void Awake() override;
  static void ShowInterstitial();
};

}  // namespace game
