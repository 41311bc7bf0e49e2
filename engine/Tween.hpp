#pragma once
#include <functional>
#include <memory>

#include "engine/Ease.hpp"
#include "engine/Object.hpp"
#include "engine/TweenCore.hpp"

namespace engine {

// A handle on one tween. Copies refer to the same tween; an empty or finished handle does nothing.
// Setters return the handle for chaining and take effect before the tween starts (the delay is
// part of the start). The start value is captured when the tween starts, after its delay. Kill,
// pause and resume go by target (`Tweens`); a killed tween never completes, nor does one with
// endless loops.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  Tween SetEase(Ease ease);  // Unset: the default, OutQuad
  Tween SetEase(Ease ease, float overshoot);
  Tween SetDelay(float seconds);
  // count: 1 or more, or -1 for no end (0 counts as 1). The completion follows the last loop.
  Tween SetLoops(int count, LoopType type = LoopType::Restart);
  Tween OnComplete(std::function<void()> callback);  // once, after the last loop

  bool IsActive() const;  // neither completed nor killed

  const std::shared_ptr<TweenCore>& core() const { return core_; }

 private:
  std::shared_ptr<TweenCore> core_;
};

}  // namespace engine

// The whole library in one include.
#include "engine/RotationTween.hpp"
#include "engine/ShakeTween.hpp"
#include "engine/TweenManager.hpp"
#include "engine/TweenShortcuts.hpp"
#include "engine/Tweens.hpp"
