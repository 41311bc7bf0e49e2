#include "board/CurveSmoothing.hpp"

#include <cmath>

#include "board/LevelGraph.hpp"

namespace game::CurveSmoothing {

using engine::Vector2;

namespace {

Vector2 Hermite(Vector2 p0, Vector2 m0, Vector2 p1, Vector2 m1, float t) {
  float t2 = t * t, t3 = t2 * t;
  return p0 * (2 * t3 - 3 * t2 + 1) + m0 * (t3 - 2 * t2 + t) + p1 * (3 * t2 - 2 * t3) + m1 * (t3 - t2);
}

float SignedAngle(Vector2 from, Vector2 to) {
  return std::atan2(from.x * to.y - from.y * to.x, Vector2::Dot(from, to));
}

Vector2 Rotated(Vector2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The tangent at the start of the spline p0 -> p1 (end tangent m1) whose first piece of `steps`
// leaves p0 exactly along p0 -> p1: the edge keeps the direction it leaves its corner in, which
// the figure's checks measure.
Vector2 StartTangent(Vector2 p0, Vector2 p1, Vector2 m1, int steps) {
  const Vector2 chord = p1 - p0;
  const float t = 1.0f / float(steps);
  auto miss = [&](float turn) { return SignedAngle(chord, Hermite(p0, Rotated(chord, turn), p1, m1, t) - p0); };
  float a = 0, fa = miss(a), b = -fa, fb = miss(b);
  for (int i = 0; i < 12 && std::fabs(fb) > 1e-6f && fb != fa; ++i) {
    float c = b - fb * (b - a) / (fb - fa);
    a = b, fa = fb;
    b = c, fb = miss(b);
  }
  return Rotated(chord, b);
}

// Each segment of `points` cut into `steps` pieces along a smooth curve through all of them.
std::vector<Vector2> Subdivide(const std::vector<Vector2>& points, int steps) {
  const std::size_t n = points.size();
  std::vector<Vector2> tangents(n);
  for (std::size_t i = 1; i + 1 < n; ++i) tangents[i] = (points[i + 1] - points[i - 1]) * 0.5f;
  tangents[0] = StartTangent(points[0], points[1], tangents[1], steps);
  // The last end is the first of the reversed curve.
  tangents[n - 1] = -StartTangent(points[n - 1], points[n - 2], -tangents[n - 2], steps);
  std::vector<Vector2> out;
  out.reserve((n - 1) * std::size_t(steps) + 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    out.push_back(points[i]);
    for (int s = 1; s < steps; ++s)
      out.push_back(Hermite(points[i], tangents[i], points[i + 1], tangents[i + 1], float(s) / float(steps)));
  }
  out.push_back(points[n - 1]);
  return out;
}

}  // namespace

std::vector<Vector2> Smooth(const std::vector<Vector2>& points, float maxTurn) {
  if (points.size() < 3 || LevelGraph::LargestTurn(points).degrees <= maxTurn) return points;
  std::vector<Vector2> out = points;
  for (int steps = 2; steps <= 64; ++steps) {
    out = Subdivide(points, steps);
    if (LevelGraph::LargestTurn(out).degrees <= maxTurn) break;
  }
  return out;
}

int SmoothLevel(LevelFile& level, float maxTurn) {
  int changed = 0;
  for (LevelPath& path : level.paths) {
    if (LevelGraph::LargestTurn(path.points).degrees <= maxTurn) continue;
    path.points = Smooth(path.points, maxTurn);
    ++changed;
  }
  return changed;
}

}  // namespace game::CurveSmoothing
