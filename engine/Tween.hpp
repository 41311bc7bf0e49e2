#pragma once
#include <functional>
#include <memory>

#include "engine/Ease.hpp"
#include "engine/Object.hpp"
#include "engine/TweenCore.hpp"

namespace engine {

// A handle on one tween (or sequence). Copies refer to the same tween; an empty or finished handle
// does nothing. Setters return the handle for chaining and take effect before the tween starts
// (the delay is part of the start). The start value is captured when the tween starts, after its
// delay. Kills never complete a tween unless asked to; a tween with endless loops never completes.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  Tween SetEase(Ease ease);  // Unset: the default, OutQuad
  Tween SetEase(Ease ease, float overshoot);
  Tween SetDelay(float seconds);
  // count: 1 or more, or -1 for no end (0 counts as 1). The completion follows the last loop.
  Tween SetLoops(int count, LoopType type = LoopType::Restart);
  Tween SetUpdate(bool unscaledTime);
  // The end value is an offset from the start value.
  Tween SetRelative(bool relative = true);
  // Plays from the given value to the current one; the given value shows at once.
  Tween From(bool relative = false);
  Tween SetTarget(const Object* target);
  Tween OnStart(std::function<void()> callback);
  Tween OnUpdate(std::function<void()> callback);
  Tween OnStepComplete(std::function<void()> callback);  // after each loop
  Tween OnComplete(std::function<void()> callback);      // once, after the last loop

  // Kill(true) first sends a finite tween to its end and runs its completion.
  void Kill(bool complete = false);
  void Pause();
  void Play();
  // To the end of the last loop, with the completion; nothing for endless loops.
  void Complete();

  bool IsActive() const;   // neither completed nor killed
  bool IsPlaying() const;  // active and not paused
  bool IsComplete() const;
  int CompletedLoops() const;
  float Duration(bool includeLoops = true) const;  // without the delay; -1 for endless loops
  float Elapsed() const;                           // seconds since played, delay included

  const std::shared_ptr<TweenCore>& core() const { return core_; }

 protected:
  std::shared_ptr<TweenCore> core_;
};

}  // namespace engine

// The whole library in one include.
#include "engine/RotationTween.hpp"
#include "engine/Sequence.hpp"
#include "engine/ShakeTween.hpp"
#include "engine/TweenManager.hpp"
#include "engine/TweenShortcuts.hpp"
#include "engine/Tweens.hpp"
