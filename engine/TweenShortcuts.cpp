/*
 * Builds tweens that animate one property of an engine object and hands them to the current app's
 * manager. Each maker answers a null object with an empty handle, wraps the property in a getter
 * and a setter that capture the raw pointer, sets that object as the core's target and passes the
 * core to Tweens::Launch. Position, scale, camera size and alpha go through the Make template;
 * rotation and shake build their own core types but follow the same steps.
 */
#include "engine/TweenShortcuts.hpp"

#include <memory>

#include "engine/App.hpp"
#include "engine/Rendering.hpp"
#include "engine/Transform.hpp"
#include "engine/Tween.hpp"
#include "engine/TweenManager.hpp"
#include "engine/Tweens.hpp"
#include "engine/UI.hpp"
#include "engine/ValueTween.hpp"

namespace engine {
namespace {

// The getter and setter may use `target` freely: a tween checks that its target lives before
// every step.
template <class T, class Get, class Set>
Tween Make(const Object* target, Get get, Set set, T endValue, float seconds) {
  auto core = std::make_shared<ValueTween<T>>(std::function<T()>(get), std::function<void(T)>(set), endValue, seconds);
  // Set before the launch, because the lambdas hold a bare pointer and the check on the target is
  // all that guards it.
  core->SetTarget(target);
  return Tweens::Launch(core);
}

Tween Rotate(Transform* t, Vector3 end, float seconds, bool world) {
  if (!t) return {};
  // Both lambdas must use the same space: a start read in world angles and written as local ones
  // would make a child of a turned parent jump.
  std::function<Vector3()> get = [t, world] { return world ? t->eulerAngles() : t->localEulerAngles; };
  std::function<void(Vector3)> set = [t, world](Vector3 v) {
    if (world)
      t->SetEulerAngles(v);
    else
      t->localEulerAngles = v;
  };
  // A plain Vector3 tween would subtract the angles component by component and could take the long
  // way round.
  auto core = std::make_shared<RotationTween>(get, set, end, seconds);
  core->SetTarget(t);
  return Tweens::Launch(core);
}

template <class G>
Tween Fade(G* g, float endAlpha, float seconds) {
  // Any G with a color works. Only the alpha is written, so a tint changed during the fade is
  // kept.
  if (!g) return {};
  return Make<float>(
      g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endAlpha, seconds);
}

}  // namespace

Tween MoveTo(Transform* t, Vector3 end, float seconds) {
  if (!t) return {};
  return Make<Vector3>(
      t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, seconds);
}

Tween LocalMoveTo(Transform* t, Vector3 end, float seconds) {
  if (!t) return {};
  return Make<Vector3>(
      t, [t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; }, end, seconds);
}

Tween LocalMoveXTo(Transform* t, float end, float seconds) {
  if (!t) return {};
  // Writes x alone, leaving y and z free to be moved by something else at the same time.
  return Make<float>(
      t, [t] { return t->localPosition.x; }, [t](float x) { t->localPosition.x = x; }, end, seconds);
}

Tween ScaleTo(Transform* t, Vector3 end, float seconds) {
  if (!t) return {};
  return Make<Vector3>(
      t, [t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; }, end, seconds);
}

// A scale of 2 becomes {2, 2, 2}; the null check is left to the overload it calls.
Tween ScaleTo(Transform* t, float end, float seconds) { return ScaleTo(t, Vector3{end, end, end}, seconds); }

Tween RotateTo(Transform* t, Vector3 end, float seconds) { return Rotate(t, end, seconds, true); }

Tween LocalRotateTo(Transform* t, Vector3 end, float seconds) { return Rotate(t, end, seconds, false); }

Tween ShakePosition(Transform* t, float seconds, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut, ShakeRandomnessMode mode) {
  // The app is tested here and not left to Launch, because the shake takes its random source from
  // the app's tween manager while it is being built.
  if (!t || !App::HasCurrent()) return {};
  ShakeSettings settings{Vector3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut, mode};
  auto core = std::make_shared<ShakeTween>([t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; },
                                           seconds, settings, App::Current().tweens().random());
  core->SetTarget(t);
  return Tweens::Launch(core);
}

Tween OrthoSizeTo(Camera* camera, float end, float seconds) {
  if (!camera) return {};
  return Make<float>(
      camera, [camera] { return camera->orthographicSize; }, [camera](float s) { camera->orthographicSize = s; }, end,
      seconds);
}

Tween FadeTo(SpriteRenderer* renderer, float endAlpha, float seconds) { return Fade(renderer, endAlpha, seconds); }
Tween FadeTo(Graphic* graphic, float endAlpha, float seconds) { return Fade(graphic, endAlpha, seconds); }

}  // namespace engine
