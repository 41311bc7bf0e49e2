/*
 * Moves an object leg by leg through a list of points. OnEnable fills the list from the
 * transforms, unless the points are used directly, and Update advances `current` along the leg
 * between currentIndex and nextIndex. Reaching the end of a leg resets the progress and steps both
 * indices.
 */
#include "presentation/PathMoveLoop.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Time.hpp"

namespace game {

using engine::Vector3;

namespace {

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Spherical interpolation of two vectors from the origin: the direction turns by angle, the
// length changes linearly.
Vector3 Slerp(Vector3 a, Vector3 b, float t) {
  t = engine::math::Clamp01(t);
  float la = a.magnitude(), lb = b.magnitude();
  // Lengths 1 and 3 at t = 0.5 give a length of 2.
  float length = la + (lb - la) * t;
  // A vector of almost no length has no direction to turn, and dividing by its length would fail.
  if (la < 1e-6f || lb < 1e-6f) return Vector3::Lerp(a, b, t);
  Vector3 da = a / la, db = b / lb;
  // Rounding can push the dot product just past 1, where acos gives NaN.
  float cosAngle = std::clamp(Dot(da, db), -1.0f, 1.0f);
  float angle = std::acos(cosAngle);
  // For nearly equal directions the cross product is too short to give an axis, and a straight
  // blend is as good.
  if (angle < 1e-5f) return Vector3::Lerp(a, b, t);
  Vector3 axis = Cross(da, db);
  if (axis.magnitude() < 1e-6f) {
    // Opposite directions: any axis at right angles to da will do.
    axis = Cross(da, std::abs(da.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0});
  }
  axis = axis.normalized();
  // Rodrigues' rotation of da about axis by t * angle.
  float th = angle * t, c = std::cos(th), s = std::sin(th);
  Vector3 dir = da * c + Cross(axis, da) * s + axis * (Dot(axis, da) * (1 - c));
  return dir * length;
}

}  // namespace

void PathMoveLoop::OnEnable() {
  if (!usePointsDirectly && !locationTransforms.empty()) {
    points.clear();
    // The positions are read once per enable, so moving a transform later does not change the
    // path; an empty reference becomes the origin.
    for (auto& t : locationTransforms) points.push_back(t ? t->position() : Vector3{});
  }
  startMove = true;
  currentIndex = 0;
  nextIndex = 1;
}

void PathMoveLoop::Update() {
  if (!startMove) return;
  engine::Transform* target = objectToMove.get();
  if (!target || points.empty()) return;
  int last = int(points.size()) - 1;
  current += speed * engine::Time::deltaTime();
  // `points` is public and may have become shorter; with one point both indices become 0.
  nextIndex = engine::math::Clamp(nextIndex, 0, last);
  currentIndex = engine::math::Clamp(currentIndex, 0, last);
  Vector3 from = points[size_t(currentIndex)], to = points[size_t(nextIndex)];
  // `current` is a distance here and a fraction of the leg for Slerp: at speed 2, a leg of 6 units
  // takes 3 seconds or half a second.
  if (movement == MovementType::MoveTowards)
    target->SetPosition(Vector3::MoveTowards(from, to, current));
  else
    target->SetPosition(Slerp(from, to, current));
  Vector3 gap = target->position() - to;
  // Compares squared distances, so the leg counts as done within about 0.00001 units.
  if (Dot(gap, gap) < 9.9999994e-11f) {
    current = 0;
    currentIndex = nextIndex;
    // With three points the legs run 0 to 1, 1 to 2, 2 to 0.
    nextIndex = nextIndex == last ? 0 : nextIndex + 1;
  }
}

}  // namespace game
