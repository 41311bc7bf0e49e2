#pragma once
#include <vector>

#include "app/draw/DrawContext.hpp"
#include "app/draw/StrokeBuilder.hpp"
#include "engine/Color.hpp"
#include "engine/Math.hpp"

namespace oneline {

// A linear colour ramp in a painter's local frame: `from` at `a`, `to` at `b`.
struct Shade {
  engine::Color from, to;
  engine::Vector2 a, b;
  engine::Color At(engine::Vector2 p) const;
  static Shade Solid(engine::Color c) { return {c, c, {0, 0}, {0, 1}}; }
  static Shade Vertical(engine::Color bottom, engine::Color top, float y0, float y1) {
    return {bottom, top, {0, y0}, {0, y1}};
  }
};

// Antialiased vector shapes in a local frame measured in output pixels, y up, with its origin at
// `origin` (output pixels, y down) and turned `angle` degrees counter-clockwise. Every colour is
// multiplied by the tint, alpha included, so a white shape takes the tint's colour.
class Painter {
 public:
  Painter(DrawContext& ctx, engine::Vector2 origin, float angle = 0, engine::Color tint = engine::Color::white());

  DrawContext& context() { return ctx_; }
  engine::Color tint() const { return tint_; }
  void SetTint(engine::Color tint) { tint_ = tint; }
  float angle() const { return angle_; }
  // Width of the soft edge of filled shapes, in pixels: 1 for crisp antialiasing, more for shadows.
  void SetFeather(float pixels) { feather_ = pixels < 0 ? 0 : pixels; }
  float feather() const { return feather_; }
  engine::Vector2 ToOutput(engine::Vector2 local) const;
  // The same frame turned a further `angle` degrees about the local point `pivot`.
  Painter Turned(float angle, engine::Vector2 pivot = {}) const;

  void FillPolygon(const std::vector<engine::Vector2>& outline, const Shade& shade);
  void FillPolygon(const std::vector<engine::Vector2>& outline, engine::Color c) {
    FillPolygon(outline, Shade::Solid(c));
  }
  // Polygons star-shaped about `centre` (a convex one about any inner point). With `rim` > 0 only a
  // band that deep inside the outline is filled: for a shadow whose middle something opaque covers.
  void FillPolygon(const std::vector<engine::Vector2>& outline, engine::Vector2 centre, const Shade& shade,
                   float rim = 0);
  void FillCircle(engine::Vector2 c, float r, engine::Color color);
  void FillEllipse(engine::Vector2 c, float rx, float ry, float angle, engine::Color color);
  void FillRing(engine::Vector2 c, float outerRadius, float innerRadius, engine::Color color);
  void FillRoundedRect(engine::Vector2 centre, engine::Vector2 half, float radius, const Shade& shade, float rim = 0);
  void FillRoundedRect(engine::Vector2 centre, engine::Vector2 half, float radius, engine::Color c) {
    FillRoundedRect(centre, half, radius, Shade::Solid(c));
  }
  void FillTriangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Color color);
  void FillStar(engine::Vector2 c, float outerRadius, float innerRadius, int points, float angle, engine::Color color);
  // A filled wedge from angle a0 to a1 (degrees, counter-clockwise from +x).
  void FillPie(engine::Vector2 c, float r, float a0, float a1, engine::Color color);
  // A triangle with a colour per corner and no soft edge (rays, glows).
  void ShadedTriangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Color ca, engine::Color cb,
                      engine::Color cc);
  // The area between a bottom edge at `bottom` and the curve through `top` (x ascending).
  void FillBand(const std::vector<engine::Vector2>& top, float bottom, engine::Color color);

  void StrokePolyline(const std::vector<engine::Vector2>& points, float width, engine::Color color, bool closed = false,
                      bool roundCaps = true);
  void StrokeArc(engine::Vector2 c, float r, float width, float a0, float a1, engine::Color color,
                 bool roundCaps = true);
  void StrokeRoundedRect(engine::Vector2 centre, engine::Vector2 half, float radius, float width, engine::Color color);

  static std::vector<engine::Vector2> RoundedRectOutline(engine::Vector2 centre, engine::Vector2 half, float radius);
  static std::vector<engine::Vector2> EllipseOutline(engine::Vector2 c, float rx, float ry, float angle = 0);

 private:
  Color8 Tinted(engine::Color c) const;
  DrawContext& ctx_;
  engine::Vector2 origin_;
  float angle_ = 0;
  float cos_ = 1, sin_ = 0;
  float feather_ = 1;
  engine::Color tint_;
};

}  // namespace oneline
