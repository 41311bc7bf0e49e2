#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/Object.hpp"

namespace engine {

class Tween;
class TweenCore;

// Runs every live tween once per frame. One per App (`App::tweens()`).
// A tween made before the tween phase of a frame advances in that frame; one made by a tween's
// callback starts advancing in the next frame. Completed and killed tweens are dropped at the end
// of the phase; a tween whose target is destroyed is dropped without its callbacks.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void Update(float scaledDeltaTime);

  Tween Add(std::shared_ptr<TweenCore> tween);

  // By target: the object a tween animates. Each returns how many tweens it affected.
  int Kill(ObjectId target);
  int Pause(ObjectId target);
  int Play(ObjectId target);
  int TotalPlayingTweens() const;
  int TotalActiveTweens() const;

  // Shakes draw their jolts from this generator, seeded the same in every app.
  std::mt19937& random() { return random_; }
  void SeedRandom(uint32_t seed) { random_.seed(seed); }
  static constexpr uint32_t kDefaultSeed = 0x7EE2u;

 private:
  class Walk;
  template <class F>
  int ForTarget(ObjectId target, F&& action);
  void DropFinished();

  std::vector<std::shared_ptr<TweenCore>> tweens_;
  std::mt19937 random_{kDefaultSeed};
  int walking_ = 0;
};

}  // namespace engine
