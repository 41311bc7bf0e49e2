/*
 * Helpers for chance rolls, truncation, minima, vector arithmetic, sprites, child activation and
 * clock seeding. They keep no state here and need no call order; the array and direct forms
 * forward to the same body as their counterparts. PercentChance draws from the engine's random
 * numbers, while ClockSeed seeds the separate generator that the header's Shuffle builds on each
 * call.
 */
#include "board/Extensions.hpp"

#include <chrono>
#include <cmath>
#include <ctime>

#include "board/SmallestIndexAndValue.hpp"
#include "engine/GameObject.hpp"
#include "engine/Transform.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

bool Extensions::PercentChance(int percent) {
  if (percent > 100) percent = 100;
  // Zero and negative values count as 1, so the roll can still succeed once in a hundred; 100
  // always succeeds, since the draw is 1 to 100.
  if (percent < 2) percent = 1;
  return percent >= engine::Random::Range(1, 101);
}

// Cuts toward zero instead of rounding: 2.789 with 2 digits goes through 278.9 and 278 to 2.78,
// and -2.789 gives -2.78.
float Extensions::GetWithDecimalPlaces(float number, int digits) {
  const double p = std::pow(10.0, double(digits));
  return float(std::trunc(p * double(number)) / p);
}

std::pair<int, float> Extensions::SmallestIndexAndValueList(const std::vector<float>& floats) {
  return SmallestIndexAndValue(floats);
}
std::pair<int, float> Extensions::SmallestIndexAndValueArray(const std::vector<float>& floats) {
  return SmallestIndexAndValue(floats);
}

std::pair<int, int32_t> Extensions::SmallestIndexAndValueList(const std::vector<int32_t>& ints) {
  // An empty list, or one holding only INT32_MAX, returns index -1, so check the index before
  // using it.
  int index = -1;
  int32_t value = INT32_MAX;
  for (size_t i = 0; i < ints.size(); ++i)
    if (value > ints[i]) {
      value = ints[i];
      index = int(i);
    }
  return {index, value};
}
std::pair<int, int32_t> Extensions::SmallestIndexAndValueArray(const std::vector<int32_t>& ints) {
  return SmallestIndexAndValueList(ints);
}

// Turns the vector by `angle` degrees from its present direction, counterclockwise about z: (1, 0,
// 5) by 90 gives about (0, 1, 5).
Vector3 Extensions::RotateVectorToAngle(Vector3 value, float angle) {
  const float r = angle * engine::math::Deg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {value.x * c - value.y * s, value.x * s + value.y * c, value.z};
}

Vector3 Extensions::Clamp(Vector3 value, Vector3 min, Vector3 max) {
  auto one = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
  return {one(value.x, min.x, max.x), one(value.y, min.y, max.y), one(value.z, min.z, max.z)};
}

float Extensions::Vector3SquaredDistance(Vector3 a, Vector3 b) {
  return (a.z - b.z) * (a.z - b.z) + ((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// The mean of the points, so x values 0, 0 and 3 give 1. The list must not be empty, as the sum is
// divided by its size.
Vector2 Extensions::Midpoint(const std::vector<Vector2>& vectors) {
  Vector2 sum{};
  for (Vector2 v : vectors) sum += v;
  return sum / float(vectors.size());
}
Vector3 Extensions::Midpoint(const std::vector<Vector3>& vectors) {
  Vector3 sum{};
  for (Vector3 v : vectors) sum += v;
  return sum / float(vectors.size());
}
Vector2 Extensions::MidpointDirect(const std::vector<Vector2>& vectors) { return Midpoint(vectors); }
Vector3 Extensions::MidpointDirect(const std::vector<Vector3>& vectors) { return Midpoint(vectors); }

void Extensions::SetSpriteFor(engine::GameObject* obj, const std::vector<engine::Sprite>& sprites, int index) {
  // at() throws for an index out of range, a negative one included, even when `obj` is null.
  SetSpriteFor(obj, sprites.at(size_t(index)));
}

void Extensions::SetSpriteFor(engine::GameObject* obj, const engine::Sprite& sprite) {
  if (auto* r = obj ? obj->GetComponent<engine::SpriteRenderer>() : nullptr) r->sprite = sprite;
}

void Extensions::ChildrenState(engine::Transform* transform, bool stateOfChildren,
                               const std::vector<int32_t>& exceptions) {
  if (!transform) return;
  // With `stateOfChildren` true and exceptions {1}, child 1 goes inactive and the others active.
  for (int c = 0; c < transform->childCount(); ++c)
    for (int32_t e : exceptions) transform->GetChild(c)->gameObject()->SetActive((c == e) != stateOfChildren);
}

uint32_t Extensions::ClockSeed() {
  // Ticks of 100 ns of the local time since 0001-01-01, low 32 bits.
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const int64_t offsetSeconds = local.tm_gmtoff;
  const int64_t ticks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100 + offsetSeconds * 10'000'000 +
                        621'355'968'000'000'000;
  // The low 32 bits wrap about every 429 seconds; calls within the same 100 ns tick get the same
  // seed.
  return uint32_t(uint64_t(ticks) & 0xFFFFFFFFu);
}

}  // namespace game
