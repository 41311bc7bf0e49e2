#pragma once
#include <functional>

#include "engine/Ease.hpp"
#include "engine/Object.hpp"

namespace engine {

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

// The state and clock of one tween. Its value at any moment follows from the time since it was
// played (delay included), so a tween can be stepped by frames of any length. Subclasses capture a
// start value and write the animated property.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Settings; they take effect for a tween that has not started yet.
  float duration = 0;
  float delay = 0;
  Ease ease = kDefaultEase;
  float overshoot = kDefaultOvershoot;
  int loops = 1;  // -1: without end
  LoopType loopType = LoopType::Restart;
  std::function<void()> onComplete;

  // The object the tween animates: a tween whose target is destroyed dies silently.
  void SetTarget(const Object* target);
  bool HasTarget(ObjectId id) const { return hasTarget_ && targetId_ == id; }
  bool TargetAlive() const { return !hasTarget_ || ObjectRegistry::IsAlive(targetId_); }

  // Control
  bool playing = true;
  bool killed = false;  // a killed tween never completes
  // Steps the clock of a playing tween.
  void Advance(double deltaTime);
  // Shows the tween at `time` seconds after it was played; completion fires once when the end is
  // reached.
  void Goto(double time);

  bool complete() const { return complete_; }
  bool infinite() const { return loops < 0; }
  bool isActive() const { return !killed && !complete_; }

 protected:
  virtual void Initialize() = 0;
  // Writes the value of loop `loop` at eased progress `eased` (which may leave [0, 1]).
  virtual void Render(int loop, float eased) = 0;

 private:
  struct Place {
    int loop;
    double position;  // seconds into that loop
    bool atEnd;
  };
  Place Locate(double local);

  ObjectId targetId_{};
  bool hasTarget_ = false;
  bool initialized_ = false;
  bool complete_ = false;
  double elapsed_ = 0;
  // The loop the clock was last in, so a frame inside it needs no division.
  int lastLoop_ = 0;
  double lastLoopStart_ = 0;
};

}  // namespace engine
