#pragma once
#include <cstdint>
#include <vector>

#include "engine/Color.hpp"
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/ShapeSpline.hpp"

namespace engine {

// A 2D shape drawn along an outline spline. Changes to the spline show after Rebuild,
// which builds the polyline the drawing backend paints: straight between Linear points, curved
// (a cubic Bezier through the tangents, `splineDetail` steps) where a point has tangents.
class ShapeOutline : public Component {
 public:
  int splineDetail = 16;
  float edgeWidth = 0.1f;  // world units
  Color color = Color::white();

  ShapeSpline& spline() { return spline_; }
  const ShapeSpline& spline() const { return spline_; }

  void Rebuild();
  // The spline changed since the last rebuild.
  bool NeedsRefresh() const { return builtRevision_ != spline_.revision(); }

  // The built polyline in the shape's local space, and in world space.
  const std::vector<Vector3>& builtPoints() const { return built_; }
  std::vector<Vector3> BuiltWorldPoints() const;

 private:
  void AppendSegment(int from, int to);

  ShapeSpline spline_;
  std::vector<Vector3> built_;
  uint64_t builtRevision_ = 0;
};

}  // namespace engine
