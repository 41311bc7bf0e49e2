/*
 * Turns elapsed time into a loop and a position within it, then eases and renders that. Advance
 * adds to the clock and Goto does the work: it waits out the delay, initializes once, and fires
 * completion once.
 */
#include "engine/TweenCore.hpp"

#include <cmath>
#include <limits>

namespace engine {
namespace {
// Frame times are sums of 1/60 s: a 0.3 s tween must end on frame 18, not 19.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

void TweenCore::SetTarget(const Object* target) {
  hasTarget_ = target != nullptr;
  targetId_ = target ? target->instanceId() : ObjectId{};
}

void TweenCore::Advance(double deltaTime) {
  if (killed || !playing || complete_) return;
  Goto(elapsed_ + deltaTime);
}

TweenCore::Place TweenCore::Locate(double local) {
  int count = loops < 1 ? 1 : loops;
  if (duration <= 0) return {count - 1, 0, true};
  double d = duration;
  if (!infinite() && local >= d * count - kTimeEpsilon) return {count - 1, d, true};
  double position = local - lastLoopStart_;
  if (position >= 0 && position < d - kTimeEpsilon) return {lastLoop_, position, false};
  double k = std::floor(local / d);
  // Within the epsilon of a boundary the next loop counts as begun: with d = 1, local 0.999995
  // gives loop 1, and the slightly negative position becomes 0.
  if ((k + 1) * d - local < kTimeEpsilon) k += 1;
  position = local - k * d;
  if (position < 0) position = 0;
  constexpr double kLastLoop = double(std::numeric_limits<int>::max() - 1);
  lastLoop_ = k > kLastLoop ? int(kLastLoop) : int(k);
  lastLoopStart_ = k * d;
  return {lastLoop_, position, false};
}

void TweenCore::Goto(double time) {
  if (killed) return;
  if (!TargetAlive()) {
    killed = true;
    return;
  }
  elapsed_ = time;
  if (time < delay - kTimeEpsilon) return;
  if (!initialized_) {
    initialized_ = true;
    Initialize();
  }
  Place at = Locate(time - delay);
  float t = duration > 0 ? float(at.position / duration) : 1.0f;
  // Odd Yoyo loops run in reverse, so two loops end at progress 0.
  bool backwards = loopType == LoopType::Yoyo && at.loop % 2 == 1;
  Render(at.loop, Evaluate(ease, backwards ? 1 - t : t, overshoot));
  if (!at.atEnd || complete_) return;
  // Set before the callback, so a nested Goto cannot fire it again.
  complete_ = true;
  if (onComplete) {
    auto callback = onComplete;  // the callback may replace itself
    callback();
  }
}

}  // namespace engine
