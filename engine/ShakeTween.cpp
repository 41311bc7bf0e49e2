/*
 * Shakes a value around its start along a path of random offsets. The constructor draws the whole
 * path, so Render only interpolates and gives the same result for the same progress, in whatever
 * order it is called.
 */
#include "engine/ShakeTween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Random.hpp"

namespace engine {
ShakeTween::ShakeTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float seconds,
                       const ShakeSettings& s, std::mt19937& random)
    : getter_(std::move(getter)), setter_(std::move(setter)), snapping_(s.snapping) {
  duration = seconds;
  ease = Ease::Linear;
  // Vibrato 10 over 0.5 s gives 5 jolts. At least 2 are needed, as the last is the return to zero
  // and the fade divides by jolts - 1.
  int jolts = std::max(2, int(float(std::max(s.vibrato, 1)) * std::max(seconds, 0.0f)));
  float spread = std::clamp(s.randomness, 0.0f, 180.0f);
  if (s.mode == ShakeRandomnessMode::Harmonic) spread *= 0.25f;
  float angle = UniformFloat(random, 0, 360);
  offsets_.reserve(size_t(jolts));
  for (int i = 0; i < jolts - 1; ++i) {
    // With 5 jolts the fades are 1, 0.75, 0.5 and 0.25 before the closing zero.
    float fade = s.fadeOut ? 1.0f - float(i) / float(jolts - 1) : 1.0f;
    float rad = angle * math::Deg2Rad;
    float depth = s.mode == ShakeRandomnessMode::Harmonic ? (i % 2 == 0 ? 1.0f : -1.0f) : UniformFloat(random, -1, 1);
    offsets_.push_back(Vector3{std::cos(rad) * s.strength.x, std::sin(rad) * s.strength.y, depth * s.strength.z} *
                       fade);
    // Half a turn plus a random deviation throws the next jolt to roughly the opposite side.
    angle += 180 + UniformFloat(random, -spread, spread);
  }
  offsets_.push_back(Vector3{});
}

void ShakeTween::Initialize() { start_ = getter_ ? getter_() : Vector3{}; }

void ShakeTween::Render(int, float eased) {
  float u = std::clamp(eased, 0.0f, 1.0f);
  int count = int(offsets_.size());
  float along = u * float(count);
  // Halfway through 5 offsets along is 2.5, midway between offsets 1 and 2. At the end int(along)
  // equals count, so the index is capped.
  int i = std::min(int(along), count - 1);
  Vector3 from = i == 0 ? Vector3{} : offsets_[size_t(i - 1)];
  Vector3 value = start_ + Vector3::Lerp(from, offsets_[size_t(i)], along - float(i));
  if (u == 1) value = start_;
  if (snapping_) value = {std::round(value.x), std::round(value.y), std::round(value.z)};
  if (setter_) setter_(value);
}

}  // namespace engine
