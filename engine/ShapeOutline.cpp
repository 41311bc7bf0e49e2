/*
 * Turns the outline spline into a local-space polyline. Rebuild adds the first point, then each
 * AppendSegment adds what follows its start, so neighbouring segments don't repeat the point they
 * share.
 */
#include "engine/ShapeOutline.hpp"

#include <algorithm>

#include "engine/Transform.hpp"

namespace engine {

void ShapeOutline::Rebuild() {
  built_.clear();
  // Recorded before the early return, so an empty spline also counts as built.
  builtRevision_ = spline_.revision();
  int n = spline_.GetPointCount();
  if (n == 0) return;
  built_.push_back(spline_.GetPosition(0));
  for (int i = 0; i + 1 < n; ++i) AppendSegment(i, i + 1);
  // A closed outline ends on a repeat of point 0.
  if (!spline_.isOpenEnded && n > 2) AppendSegment(n - 1, 0);
}

void ShapeOutline::AppendSegment(int from, int to) {
  auto handle = [&](int i, bool right) {
    if (spline_.GetTangentMode(i) == ShapeTangentMode::Linear) return Vector3{};
    return right ? spline_.GetRightTangent(i) : spline_.GetLeftTangent(i);
  };
  Vector3 p0 = spline_.GetPosition(from), p3 = spline_.GetPosition(to);
  Vector3 p1 = p0 + handle(from, true), p2 = p3 + handle(to, false);
  // With no handle at either end the segment is straight, so its end point is enough.
  if (p1 == p0 && p2 == p3) {
    built_.push_back(p3);
    return;
  }
  int steps = std::max(1, splineDetail);
  for (int s = 1; s <= steps; ++s) {
    float t = float(s) / float(steps), u = 1 - t;
    // The last step stores p3 itself, free of rounding.
    built_.push_back(s == steps ? p3
                                : p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
  }
}

std::vector<Vector3> ShapeOutline::BuiltWorldPoints() const {
  std::vector<Vector3> out;
  out.reserve(built_.size());
  for (Vector3 p : built_) out.push_back(transform()->TransformPoint(p));
  return out;
}

}  // namespace engine
