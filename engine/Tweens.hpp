#pragma once
#include <memory>

#include "engine/Object.hpp"

namespace engine {

class Tween;
class TweenCore;

// Entry points over the current app's tweens. Without a current app, makers return an empty
// handle and queries read zero. Targets are the objects tweens animate (a Transform, a Camera,
// a Graphic...); the shortcuts (MoveTo, FadeTo, ...) set them.
class Tweens {
 public:
  Tweens() = delete;

  // Hands a made tween to the current app's manager.
  static Tween Launch(std::shared_ptr<TweenCore> tween);

  // By target; each returns how many tweens it reached. A killed tween never completes.
  static int Kill(const Object* target);
  static int Pause(const Object* target);
  static int Play(const Object* target);
  static int TotalPlayingTweens();
  static int TotalActiveTweens();  // playing or paused
};

}  // namespace engine
