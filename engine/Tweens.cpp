/*
 * Looks up the current app's tween manager afresh on each call and forwards to it, giving an empty
 * handle or 0 when there is no app. Targets are handed on as instance ids, not as pointers.
 */
#include "engine/Tweens.hpp"

#include <string>

#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "engine/Tween.hpp"

namespace engine {
namespace {

TweenManager* Manager() { return App::HasCurrent() ? &App::Current().tweens() : nullptr; }

}  // namespace

Tween Tweens::Launch(std::shared_ptr<TweenCore> tween) {
  TweenManager* m = Manager();
  if (!m || !tween) return Tween();
  // The negated test also catches NaN, which a plain "less than 0" would let through.
  if (!(tween->duration >= 0)) {
    Debug::LogError("Tween: " + std::to_string(tween->duration) + " is not a duration in seconds; using 0");
    tween->duration = 0;
  }
  return m->Add(std::move(tween));
}

int Tweens::Kill(const Object* target) {
  TweenManager* m = Manager();
  // A null target counts as reaching no tweens, and its id is not read.
  return m && target ? m->Kill(target->instanceId()) : 0;
}

int Tweens::Pause(const Object* target) {
  TweenManager* m = Manager();
  return m && target ? m->Pause(target->instanceId()) : 0;
}

int Tweens::Play(const Object* target) {
  TweenManager* m = Manager();
  return m && target ? m->Play(target->instanceId()) : 0;
}

int Tweens::TotalPlayingTweens() {
  TweenManager* m = Manager();
  return m ? m->TotalPlayingTweens() : 0;
}

int Tweens::TotalActiveTweens() {
  TweenManager* m = Manager();
  return m ? m->TotalActiveTweens() : 0;
}

}  // namespace engine
