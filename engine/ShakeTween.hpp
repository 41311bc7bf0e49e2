#pragma once
#include <functional>
#include <random>
#include <vector>

#include "engine/Math.hpp"
#include "engine/TweenCore.hpp"

namespace engine {

// Full: each jolt turns from the opposite of the previous one by up to `randomness` degrees.
// Harmonic: the jolts keep closer to one back-and-forth line (a quarter of the spread).
enum class ShakeRandomnessMode { Full, Harmonic };

struct ShakeSettings {
  Vector3 strength{1, 1, 0};  // largest offset per axis; the jolts turn in the x-y plane
  int vibrato = 10;           // jolts per second
  float randomness = 90;      // degrees, 0 to 180
  bool snapping = false;
  bool fadeOut = true;  // the jolts shrink toward the end
  ShakeRandomnessMode mode = ShakeRandomnessMode::Full;
};

// Jolts a position through random offsets and returns it to its start at the end. The offsets are
// drawn when the tween is made; the start is taken when it starts. Runs linearly unless eased.
class ShakeTween : public TweenCore {
 public:
  ShakeTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float seconds,
             const ShakeSettings& settings, std::mt19937& random);
  const std::vector<Vector3>& offsets() const { return offsets_; }
  Vector3 startValue() const { return start_; }

 protected:
  void Initialize() override;
  void Render(int loop, float eased) override;

 private:
  std::function<Vector3()> getter_;
  std::function<void(Vector3)> setter_;
  bool snapping_;
  Vector3 start_{};
  std::vector<Vector3> offsets_;  // one per jolt; the last is zero
};

}  // namespace engine
