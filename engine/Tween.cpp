/*
 * Writes settings through the handle into the shared core, so copies of a handle see the same
 * change; on an empty handle the setters do nothing.
 */
#include "engine/Tween.hpp"

#include <string>

#include "engine/Log.hpp"

namespace engine {

// Also puts the overshoot back to its default, replacing one set earlier.
Tween Tween::SetEase(Ease ease) { return SetEase(ease, kDefaultOvershoot); }

Tween Tween::SetEase(Ease ease, float overshoot) {
  if (core_) {
    core_->ease = ease == Ease::Unset ? kDefaultEase : ease;
    core_->overshoot = overshoot;
  }
  return *this;
}

Tween Tween::SetDelay(float seconds) {
  if (!core_) return *this;
  // Written as a negation so that NaN, which fails every comparison, is caught along with negative
  // values.
  if (!(seconds >= 0)) {
    Debug::LogError("Tween.SetDelay: " + std::to_string(seconds) + " is not a delay in seconds; using 0");
    seconds = 0;
  }
  core_->delay = seconds;
  return *this;
}

Tween Tween::SetLoops(int count, LoopType type) {
  if (!core_) return *this;
  if (count < -1) {
    Debug::LogError("Tween.SetLoops: " + std::to_string(count) + " is not a loop count (-1 repeats without end)");
    // The earlier loop count and type stay in force.
    return *this;
  }
  core_->loops = count == 0 ? 1 : count;
  core_->loopType = type;
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) {
  if (core_) core_->onComplete = std::move(callback);
  return *this;
}

bool Tween::IsActive() const { return core_ && core_->isActive() && core_->TargetAlive(); }

}  // namespace engine
