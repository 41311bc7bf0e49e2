/*
 * Evaluates a curve by fraction of its world arc length. A query first calls Sampled for a cached
 * table of world points and running lengths, ParameterAt turns the fraction into a curve
 * parameter, and CurveAt or CurveDerivativeAt computes the result there. The const queries write
 * that cache, so concurrent calls on one curve need outside locking.
 */
#include "engine/SplineCurve.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Transform.hpp"

namespace engine {
namespace {

double Clamp01(double v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN reads as 0

// Points before the first and after the last continue the end segments.
Vector3 Neighbour(const std::vector<Vector3>& p, int i) {
  int n = int(p.size());
  // Mirrors the second point across the first: x values 2 and 5 give -1. This needs at least two
  // points.
  if (i < 0) return p[0] * 2 - p[1];
  if (i >= n) return p[size_t(n - 1)] * 2 - p[size_t(n - 2)];
  return p[size_t(i)];
}

}  // namespace

void SplineCurve::CheckIndex(int index, const char* operation) const {
  if (index < 0 || index >= pointCount())
    throw std::out_of_range(std::string("SplineCurve.") + operation + ": point index " + std::to_string(index) +
                            " is outside 0.." + std::to_string(pointCount() - 1));
}

Vector3 SplineCurve::GetPointPosition(int index, SplineSpace space) const {
  CheckIndex(index, "GetPointPosition");
  Vector3 local = points_[size_t(index)];
  return space == SplineSpace::Local ? local : transform()->TransformPoint(local);
}

void SplineCurve::SetPointPosition(int index, Vector3 position, SplineSpace space) {
  CheckIndex(index, "SetPointPosition");
  points_[size_t(index)] = space == SplineSpace::Local ? position : transform()->InverseTransformPoint(position);
}

std::vector<Vector3> SplineCurve::GetPoints(SplineSpace space) const {
  if (space == SplineSpace::Local) return points_;
  std::vector<Vector3> out;
  out.reserve(points_.size());
  for (Vector3 p : points_) out.push_back(transform()->TransformPoint(p));
  return out;
}

void SplineCurve::SetPoints(std::vector<Vector3> points, SplineSpace space) {
  if (space == SplineSpace::World)
    for (Vector3& p : points) p = transform()->InverseTransformPoint(p);
  points_ = std::move(points);
}

Vector3 SplineCurve::CurveAt(const std::vector<Vector3>& p, double parameter) const {
  int n = int(p.size());
  // The clamp lets the final parameter use the last segment: with four points, parameter 3 gives i
  // = 2 and t = 1. Fewer than two points would make the clamp range invalid, so callers check the
  // count first.
  int i = std::clamp(int(std::floor(parameter)), 0, n - 2);
  float t = float(parameter - i);
  Vector3 p1 = p[size_t(i)], p2 = p[size_t(i + 1)];
  if (type == SplineType::Linear) return Vector3::Lerp(p1, p2, t);
  Vector3 p0 = Neighbour(p, i - 1), p3 = Neighbour(p, i + 2);
  float t2 = t * t, t3 = t2 * t;
  // The uniform Catmull-Rom polynomial; it yields p1 at t = 0 and p2 at t = 1, so adjacent
  // segments meet.
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

// Differentiates CurveAt's polynomial by t, choosing the segment the same way so that direction
// and position agree. The result is not of unit length.
Vector3 SplineCurve::CurveDerivativeAt(const std::vector<Vector3>& p, double parameter) const {
  int n = int(p.size());
  int i = std::clamp(int(std::floor(parameter)), 0, n - 2);
  float t = float(parameter - i);
  Vector3 p1 = p[size_t(i)], p2 = p[size_t(i + 1)];
  if (type == SplineType::Linear) return p2 - p1;
  Vector3 p0 = Neighbour(p, i - 1), p3 = Neighbour(p, i + 2);
  return ((p2 - p0) + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * (2 * t) + (p1 * 3 - p0 - p2 * 3 + p3) * (3 * t * t)) * 0.5f;
}

const SplineCurve::Table& SplineCurve::Sampled() const {
  std::vector<Vector3> world = GetPoints(SplineSpace::World);
  // Comparing world points catches moved control points and a changed transform alike, so the
  // setters need not invalidate the table. The price is a fresh transform of the points on each
  // call.
  if (tableValid_ && tableType_ == type && tableRate_ == sampleRate && world == table_.world) return table_;
  Table t;
  t.world = std::move(world);
  int n = int(t.world.size());
  // A straight segment's length is exact from its two ends, so one sample is enough.
  int rate = type == SplineType::Linear ? 1 : std::max(1, sampleRate);
  if (n >= 2) {
    t.parameter.reserve(size_t((n - 1) * rate + 1));
    t.cumulative.reserve(t.parameter.capacity());
    Vector3 previous = t.world[0];
    double length = 0;
    // Both ends are included: three points at rate 32 give 65 samples, with parameters from 0 to
    // 2.
    for (int s = 0; s <= (n - 1) * rate; ++s) {
      double u = double(s) / rate;
      Vector3 here = CurveAt(t.world, u);
      length += Vector3::Distance(previous, here);
      previous = here;
      t.parameter.push_back(u);
      t.cumulative.push_back(length);
    }
  }
  table_ = std::move(t);
  tableValid_ = true;
  tableType_ = type;
  tableRate_ = sampleRate;
  return table_;
}

// Finds the two samples around the wanted length and interpolates between their parameters. With
// lengths 0, 3, 4 at parameters 0, 1, 2, a percent of 0.5 targets length 2 and gives parameter
// 2/3. The table must not be empty.
double SplineCurve::ParameterAt(const Table& table, double percent) const {
  double total = table.cumulative.back();
  // With no length to measure, the fraction is spread over the parameter range instead.
  if (total <= 0) return percent * table.parameter.back();
  double target = Clamp01(percent) * total;
  auto it = std::lower_bound(table.cumulative.begin(), table.cumulative.end(), target);
  if (it == table.cumulative.begin()) return 0;
  if (it == table.cumulative.end()) return table.parameter.back();
  size_t k = size_t(it - table.cumulative.begin());
  double a = table.cumulative[k - 1], b = table.cumulative[k];
  double f = b > a ? (target - a) / (b - a) : 0;
  return table.parameter[k - 1] + (table.parameter[k] - table.parameter[k - 1]) * f;
}

Vector3 SplineCurve::EvaluatePosition(double percent) const {
  if (points_.empty()) return transform()->position();
  if (points_.size() == 1) return GetPointPosition(0);
  const Table& t = Sampled();
  double p = Clamp01(percent);
  // The ends return the control points themselves, without rounding from the lookup.
  if (p == 1) return t.world.back();
  if (p == 0) return t.world.front();
  return CurveAt(t.world, ParameterAt(t, p));
}

Vector3 SplineCurve::EvaluateDirection(double percent) const {
  if (points_.size() < 2) return {};
  const Table& t = Sampled();
  return CurveDerivativeAt(t.world, ParameterAt(t, Clamp01(percent))).normalized();
}

double SplineCurve::CalculateLength(double from, double to) const {
  if (points_.size() < 2) return 0;
  const Table& t = Sampled();
  double total = t.cumulative.back();
  // The order of the two percentages doesn't matter: 0.75 to 0.25 gives half the total, as does
  // 0.25 to 0.75.
  return std::abs(Clamp01(to) - Clamp01(from)) * total;
}

}  // namespace engine
