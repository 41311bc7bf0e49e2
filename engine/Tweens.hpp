#pragma once
#include <functional>
#include <memory>

#include "engine/Color.hpp"
#include "engine/Math.hpp"
#include "engine/Object.hpp"

namespace engine {

class Tween;
class Sequence;
class TweenCore;

// Entry points over the current app's tweens. Without a current app, makers return an empty
// handle and queries read zero. Targets are the objects tweens animate (a Transform, a Camera,
// a Graphic...); the shortcuts (MoveTo, FadeTo, ...) set them.
class Tweens {
 public:
  Tweens() = delete;

  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float seconds);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                  float seconds);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float seconds);
  static engine::Sequence Sequence();
  // Hands a made tween to the current app's manager.
  static Tween Launch(std::shared_ptr<TweenCore> tween);

  static int Kill(const Object* target, bool complete = false);
  static int Complete(const Object* target);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  static void KillAll(bool complete = false);
  static bool IsTweening(const Object* target, bool alsoCheckIfPlaying = false);
  static int TotalPlayingTweens();
  static int TotalActiveTweens();
};

}  // namespace engine
