#pragma once
#include <span>
#include <vector>

#include "app/draw/DrawContext.hpp"
#include "app/draw/DrawTypes.hpp"
#include "engine/Math.hpp"

namespace oneline {

// One point of a thick polyline in output pixels: its half width and colour there.
struct StrokePoint {
  engine::Vector2 position;
  float halfWidth = 1;
  Color8 color{255, 255, 255, 255};
};

// Turns a polyline into triangles: round joins (a mitred inner corner where the segments are long
// enough, so a translucent line is not darker at its bends), round or flat caps, colours
// interpolated between points, and a feathered edge `feather` pixels wide that fades to
// transparent for smooth, antialiased outlines. No pixel inside the line is covered twice except at
// corners sharper than the segment lengths allow to mitre.
class StrokeBuilder {
 public:
  float feather = 1.0f;
  bool roundCaps = true;
  bool closed = false;  // joins the last point back to the first, without caps

  void Append(DrawContext& ctx, std::span<const StrokePoint> points) const;

  // Angle step of an arc of `radius` pixels that keeps it within a quarter pixel of a true circle.
  static float ArcStep(float radius);
};

}  // namespace oneline
