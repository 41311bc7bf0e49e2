#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/draw/DrawContext.hpp"
#include "app/draw/StrokeBuilder.hpp"
#include "engine/Color.hpp"
#include "engine/Math.hpp"

namespace oneline {

// A line renderer as drawn: points and widths in output pixels, the colour gradient along its
// length and the material by name.
struct LineLook {
  const std::vector<engine::Vector2>& points;
  float startWidth;
  float endWidth;
  const engine::Gradient& gradient;
  std::string_view material = "plain";
  float alpha = 1;
};

// Draws lines in their materials: "plain", "dashed" (round-ended dashes), "dotted" (round dots),
// "glow" (a soft wide halo under a bright core) and "rainbow" (the hue runs along the length, the
// gradient's alpha kept). Any other name draws plain. The gradient and the width are read at each
// point's share of the arc length, so colours sit where they would on a textured line.
class LineDrawer {
 public:
  static void Draw(DrawContext& ctx, const LineLook& line);
  static bool IsKnownMaterial(std::string_view name);
  static engine::Color Hue(float t, float alpha);  // t in [0, 1] runs red to magenta
};

}  // namespace oneline
