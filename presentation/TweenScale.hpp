#pragma once
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Tween.hpp"
#include "engine/UI.hpp"

namespace game {

// Scales its object to scaleTo when enabled: once (looping if asked), or as a pulse out and back
// every repeatDelay seconds.
class TweenScale : public engine::Component {
 public:
  engine::Vector3 originalScale{1, 1, 1};  // taken when enabled
  engine::Vector3 scaleTo{1, 1, 1};
  float initialDelay = 0;
  float scaleTime = 0;
  engine::Ease easeType = engine::Ease::Unset;
  bool resetOnDisable = false;
  bool loop = false;
  int loopCount = 0;
  engine::LoopType loopType = engine::LoopType::Yoyo;
  bool isRepeatDelay = false;
  float repeatDelay = 0;
  bool completeCallbackAllowed = false;
  engine::CallbackList completeEvent;

  TweenScale();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ScaleRun();
  void ScalePulse();
};

}  // namespace game
