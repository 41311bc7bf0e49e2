/*
 * Stores the outline's points and counts their changes. Access by index to an existing point
 * passes through At, which throws before anything is modified, so a failed call leaves both the
 * points and the revision as they were. ShapeOutline compares the revision with the one it last
 * built from.
 */
#include "engine/ShapeSpline.hpp"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

[[noreturn]] void OutOfRange(const char* operation, int index, int last) {
  throw std::out_of_range(std::string("ShapeSpline.") + operation + ": point index " + std::to_string(index) +
                          " is outside 0.." + std::to_string(last));
}

}  // namespace

const ShapeSpline::Point& ShapeSpline::At(int index, const char* operation) const {
  if (index < 0 || index >= GetPointCount()) OutOfRange(operation, index, GetPointCount() - 1);
  return points_[size_t(index)];
}

ShapeSpline::Point& ShapeSpline::At(int index, const char* operation) {
  // Casting const away is sound because this overload runs on a non-const object.
  return const_cast<Point&>(static_cast<const ShapeSpline&>(*this).At(index, operation));
}

Vector3 ShapeSpline::GetPosition(int index) const { return At(index, "GetPosition").position; }

void ShapeSpline::SetPosition(int index, Vector3 position) {
  At(index, "SetPosition").position = position;
  ++revision_;
}

void ShapeSpline::InsertPointAt(int index, Vector3 position) {
  // An index equal to the count is accepted here and appends the point.
  if (index < 0 || index > GetPointCount()) OutOfRange("InsertPointAt", index, GetPointCount());
  points_.insert(points_.begin() + index, Point{position, {}, {}, ShapeTangentMode::Linear});
  ++revision_;
}

void ShapeSpline::RemovePointAt(int index) {
  // Called for its range check; the returned point is not needed.
  At(index, "RemovePointAt");
  points_.erase(points_.begin() + index);
  ++revision_;
}

void ShapeSpline::Clear() {
  points_.clear();
  ++revision_;
}

ShapeTangentMode ShapeSpline::GetTangentMode(int index) const { return At(index, "GetTangentMode").mode; }

void ShapeSpline::SetTangentMode(int index, ShapeTangentMode mode) {
  Point& p = At(index, "SetTangentMode");
  p.mode = mode;
  // Tangents that were already set survive a mode change; smooth ones are made just when both are
  // zero.
  if (mode != ShapeTangentMode::Linear && p.left == Vector3{} && p.right == Vector3{}) SmoothTangents(index);
  ++revision_;
}

void ShapeSpline::SmoothTangents(int index) {
  int n = GetPointCount();
  if (n < 2) return;
  // Adding n before the remainder wraps -1 to the last point, which a closed spline needs at index
  // 0.
  auto position = [&](int i) { return points_[size_t((i + n) % n)].position; };
  bool hasPrevious = index > 0 || !isOpenEnded;
  bool hasNext = index < n - 1 || !isOpenEnded;
  Vector3 here = position(index);
  Vector3 previous = hasPrevious ? position(index - 1) : here;
  Vector3 next = hasNext ? position(index + 1) : here;
  // A Bezier handle of a third of the neighbour span's half gives the Catmull-Rom curve.
  Vector3 handle = (next - previous) / 6.0f;
  // At an open end the difference covers one span instead of two, hence the doubling. With x at 0,
  // 3 and 6 the middle handle is 6 / 6 = 1, and the first is 3 / 6 * 2 = 1.
  if (!hasPrevious || !hasNext) handle = handle * 2;
  Point& p = points_[size_t(index)];
  p.right = handle;
  p.left = -handle;
}

Vector3 ShapeSpline::GetLeftTangent(int index) const { return At(index, "GetLeftTangent").left; }
Vector3 ShapeSpline::GetRightTangent(int index) const { return At(index, "GetRightTangent").right; }

void ShapeSpline::SetLeftTangent(int index, Vector3 tangent) {
  Point& p = At(index, "SetLeftTangent");
  p.left = tangent;
  if (p.mode == ShapeTangentMode::Continuous) p.right = -tangent;
  ++revision_;
}

void ShapeSpline::SetRightTangent(int index, Vector3 tangent) {
  Point& p = At(index, "SetRightTangent");
  p.right = tangent;
  if (p.mode == ShapeTangentMode::Continuous) p.left = -tangent;
  ++revision_;
}

}  // namespace engine
