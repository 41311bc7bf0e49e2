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

double TweenCore::FullDuration() const {
  if (infinite()) return std::numeric_limits<double>::infinity();
  return double(delay) + double(duration) * double(loops < 1 ? 1 : loops);
}

void TweenCore::Kill(bool completeFirst) {
  if (killed) return;
  if (completeFirst) Complete();
  killed = true;
}

void TweenCore::Complete() {
  if (killed || complete_ || infinite()) return;
  Goto(FullDuration());
}

void TweenCore::Advance(double deltaTime) {
  if (killed || !playing || complete_) return;
  Goto(elapsed_ + deltaTime);
}

void TweenCore::InitializeNow() {
  if (initialized_ || killed || !TargetAlive()) return;
  initialized_ = true;
  Initialize();
}

TweenCore::Place TweenCore::Locate(double local) {
  int count = loops < 1 ? 1 : loops;
  if (duration <= 0) return {count - 1, 0, true};
  double d = duration;
  if (!infinite() && local >= d * count - kTimeEpsilon) return {count - 1, d, true};
  double position = local - lastLoopStart_;
  if (position >= 0 && position < d - kTimeEpsilon) return {lastLoop_, position, false};
  double k = std::floor(local / d);
  if ((k + 1) * d - local < kTimeEpsilon) k += 1;
  position = local - k * d;
  if (position < 0) position = 0;
  constexpr double kLastLoop = double(std::numeric_limits<int>::max() - 1);
  lastLoop_ = k > kLastLoop ? int(kLastLoop) : int(k);
  lastLoopStart_ = k * d;
  return {lastLoop_, position, false};
}

void TweenCore::Fire(const std::function<void()>& callback) {
  if (!callback) return;
  auto copy = callback;  // the callback may replace itself
  copy();
}

void TweenCore::Goto(double time, bool fireCallbacks) {
  if (killed) return;
  if (!TargetAlive()) {
    killed = true;
    return;
  }
  elapsed_ = time;
  if (time < delay - kTimeEpsilon) {
    // Only a sequence moves a started tween back into its delay: show the start.
    if (started_) Render(0, Evaluate(ease, 0, overshoot));
    complete_ = false;
    completedLoops_ = 0;
    return;
  }
  InitializeNow();
  if (!started_) {
    started_ = true;
    if (fireCallbacks) Fire(onStart);
    if (killed) return;
  }
  Place at = Locate(time - delay);
  float t = duration > 0 ? float(at.position / duration) : 1.0f;
  bool backwards = loopType == LoopType::Yoyo && at.loop % 2 == 1;
  Render(at.loop, Evaluate(ease, backwards ? 1 - t : t, overshoot));
  if (fireCallbacks) Fire(onUpdate);
  if (killed) return;

  int done = at.atEnd ? (loops < 1 ? 1 : loops) : at.loop;
  int previous = completedLoops_;
  completedLoops_ = done;
  // One call per finished loop; a frame longer than many loops does not stall on callbacks.
  constexpr int kMaxStepCallsPerFrame = 1000;
  if (fireCallbacks)
    for (int i = previous; i < done && i < previous + kMaxStepCallsPerFrame && !killed; ++i) Fire(onStepComplete);
  if (killed) return;
  if (!at.atEnd) {
    complete_ = false;
    return;
  }
  if (complete_) return;
  complete_ = true;
  if (fireCallbacks) Fire(onComplete);
}

void TweenCore::Rewind() {
  if (killed) return;
  elapsed_ = 0;
  complete_ = false;
  completedLoops_ = 0;
  if (initialized_ && TargetAlive()) Render(0, Evaluate(ease, 0, overshoot));
}

}  // namespace engine
