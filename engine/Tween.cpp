#include "engine/Tween.hpp"

#include <string>

#include "engine/Log.hpp"

namespace engine {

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
    return *this;
  }
  if (count == -1 && core_->nested) {
    Debug::LogError("Tween.SetLoops: a tween in a sequence cannot loop without end");
    return *this;
  }
  core_->loops = count == 0 ? 1 : count;
  core_->loopType = type;
  return *this;
}

Tween Tween::SetUpdate(bool unscaledTime) {
  if (core_) core_->unscaled = unscaledTime;
  return *this;
}

Tween Tween::SetRelative(bool relative) {
  if (core_) core_->relative = relative;
  return *this;
}

Tween Tween::From(bool relative) {
  if (!core_ || core_->initialized()) return *this;
  core_->fromMode = true;
  core_->relative = relative;
  core_->InitializeNow();
  return *this;
}

Tween Tween::SetTarget(const Object* target) {
  if (core_) core_->SetTarget(target);
  return *this;
}

Tween Tween::OnStart(std::function<void()> callback) {
  if (core_) core_->onStart = std::move(callback);
  return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) {
  if (core_) core_->onUpdate = std::move(callback);
  return *this;
}

Tween Tween::OnStepComplete(std::function<void()> callback) {
  if (core_) core_->onStepComplete = std::move(callback);
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) {
  if (core_) core_->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (core_ && !core_->complete()) core_->Kill(complete && !core_->nested);
}

void Tween::Pause() {
  if (core_) core_->playing = false;
}

void Tween::Play() {
  if (core_) core_->playing = true;
}

void Tween::Complete() {
  if (core_ && !core_->nested) core_->Complete();
}

bool Tween::IsActive() const { return core_ && core_->isActive() && core_->TargetAlive(); }
bool Tween::IsPlaying() const { return IsActive() && core_->playing; }
bool Tween::IsComplete() const { return core_ && core_->complete(); }
int Tween::CompletedLoops() const { return core_ ? core_->completedLoops() : 0; }

float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0;
  if (!includeLoops) return core_->duration;
  if (core_->infinite()) return -1;
  return core_->duration * float(core_->loops < 1 ? 1 : core_->loops);
}

float Tween::Elapsed() const { return core_ ? float(core_->elapsed()) : 0; }

}  // namespace engine
