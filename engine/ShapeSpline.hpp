#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.hpp"

namespace engine {

// Linear: straight segments meet at the point. Continuous: the two tangents mirror each other,
// so the outline passes smoothly. Broken: the two tangents are independent.
enum class ShapeTangentMode { Linear = 0, Continuous = 1, Broken = 2 };

// The outline spline of a sprite shape: points in the shape's local space, each with a tangent
// mode and left and right tangents (offsets from the point). An index out of range throws
// std::out_of_range naming it; insertion accepts 0 .. GetPointCount().
class ShapeSpline {
 public:
  bool isOpenEnded = true;  // false joins the last point back to the first

  int GetPointCount() const { return int(points_.size()); }
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, Vector3 position);
  void InsertPointAt(int index, Vector3 position);  // a Linear point
  void RemovePointAt(int index);
  void Clear();

  ShapeTangentMode GetTangentMode(int index) const;
  // Switching a point with no tangents to Continuous or Broken gives it smooth ones, taken from
  // its neighbours (a Catmull-Rom curve through them).
  void SetTangentMode(int index, ShapeTangentMode mode);
  Vector3 GetLeftTangent(int index) const;
  Vector3 GetRightTangent(int index) const;
  // On a Continuous point, setting one tangent mirrors the other.
  void SetLeftTangent(int index, Vector3 tangent);
  void SetRightTangent(int index, Vector3 tangent);

  // Grows by one with every change, so a shape can tell when to rebuild.
  uint64_t revision() const { return revision_; }

 private:
  struct Point {
    Vector3 position;
    Vector3 left, right;
    ShapeTangentMode mode = ShapeTangentMode::Linear;
  };
  const Point& At(int index, const char* operation) const;
  Point& At(int index, const char* operation);
  void SmoothTangents(int index);

  std::vector<Point> points_;
  uint64_t revision_ = 0;
};

}  // namespace engine
