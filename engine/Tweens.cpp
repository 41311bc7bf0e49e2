#include "engine/Tweens.hpp"

#include <string>

#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "engine/SequenceCore.hpp"
#include "engine/Tween.hpp"
#include "engine/ValueTween.hpp"

namespace engine {
namespace {

TweenManager* Manager() { return App::HasCurrent() ? &App::Current().tweens() : nullptr; }

template <class T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float seconds) {
  return Tweens::Launch(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue, seconds));
}

}  // namespace

Tween Tweens::Launch(std::shared_ptr<TweenCore> tween) {
  TweenManager* m = Manager();
  if (!m || !tween) return Tween();
  if (!(tween->duration >= 0)) {
    Debug::LogError("Tween: " + std::to_string(tween->duration) + " is not a duration in seconds; using 0");
    tween->duration = 0;
  }
  return m->Add(std::move(tween));
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float seconds) {
  return MakeValueTween<float>(std::move(getter), std::move(setter), endValue, seconds);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                 float seconds) {
  return MakeValueTween<Vector3>(std::move(getter), std::move(setter), endValue, seconds);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float seconds) {
  return MakeValueTween<Color>(std::move(getter), std::move(setter), endValue, seconds);
}

engine::Sequence Tweens::Sequence() {
  auto core = std::make_shared<SequenceCore>();
  Launch(core);
  return engine::Sequence(core);
}

int Tweens::Kill(const Object* target, bool complete) {
  TweenManager* m = Manager();
  return m && target ? m->Kill(target->instanceId(), complete) : 0;
}

int Tweens::Complete(const Object* target) {
  TweenManager* m = Manager();
  return m && target ? m->Complete(target->instanceId()) : 0;
}

int Tweens::Pause(const Object* target) {
  TweenManager* m = Manager();
  return m && target ? m->Pause(target->instanceId()) : 0;
}

int Tweens::Play(const Object* target) {
  TweenManager* m = Manager();
  return m && target ? m->Play(target->instanceId()) : 0;
}

void Tweens::KillAll(bool complete) {
  if (TweenManager* m = Manager()) m->KillAll(complete);
}

bool Tweens::IsTweening(const Object* target, bool alsoCheckIfPlaying) {
  TweenManager* m = Manager();
  return m && target && m->IsTweening(target->instanceId(), alsoCheckIfPlaying);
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
