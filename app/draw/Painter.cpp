/*
 * Turns shapes given in a local, y-up frame into coloured vertices and polygons in the draw
 * context. Filled outlines meet in the FillPolygon overload that takes a centre, which adds a soft
 * edge fading to zero alpha; rings, arcs and outlines go through StrokePolyline to a StrokeBuilder
 * instead. Both routes map points with ToOutput and colours with Tinted, so a change of frame or
 * tint affects shapes drawn afterwards. Curves are flattened into points before either route is
 * taken.
 */
#include "app/draw/Painter.hpp"

#include <algorithm>
#include <cmath>

namespace oneline {
using engine::Color;
using engine::Vector2;
namespace math = engine::math;

// Projects p onto the line from a to b, so only the position along the ramp counts. For Vertical
// with y0 = 0 and y1 = 10, a point at y = 2.5 gives 25 / 100 = 0.25 whatever its x. A ramp of no
// length yields `from`.
Color Shade::At(Vector2 p) const {
  Vector2 ab = b - a;
  float q = ab.sqrMagnitude();
  float t = q > 0 ? Vector2::Dot(p - a, ab) / q : 0;
  return Color::Lerp(from, to, t);
}

Painter::Painter(DrawContext& ctx, Vector2 origin, float angle, Color tint)
    : ctx_(ctx), origin_(origin), angle_(angle), tint_(tint) {
  // The sine and cosine are computed once here and must stay in step with angle_, as ToOutput
  // reads only them.
  cos_ = std::cos(angle * math::Deg2Rad);
  sin_ = std::sin(angle * math::Deg2Rad);
}

Painter Painter::Turned(float angle, Vector2 pivot) const {
  Painter p(ctx_, ToOutput(pivot), angle_ + angle, tint_);
  p.feather_ = feather_;
  // Keep local coordinates: the pivot maps to itself, so shift the new origin back by the turned pivot.
  Vector2 back = p.ToOutput(-pivot) - p.origin_;
  // With origin (100, 100), pivot (10, 0) and a 90 degree turn, p starts at (110, 100), back is
  // (0, 10) and the origin ends at (110, 110). The pivot then maps to (110, 100), just as it did
  // before the turn.
  p.origin_ = p.origin_ + back;
  return p;
}

Vector2 Painter::ToOutput(Vector2 p) const {
  // The turn is done with y up; subtracting the turned y from the origin flips it to the output's
  // y down.
  return {origin_.x + cos_ * p.x - sin_ * p.y, origin_.y - (sin_ * p.x + cos_ * p.y)};
}

Color8 Painter::Tinted(Color c) const { return ToColor8({c.r * tint_.r, c.g * tint_.g, c.b * tint_.b, c.a * tint_.a}); }

// The mean of the corners serves as the fan's centre, so a non-convex outline must be star-shaped
// about that point.
void Painter::FillPolygon(const std::vector<Vector2>& outline, const Shade& shade) {
  if (outline.size() < 3) return;
  Vector2 centre;
  for (Vector2 p : outline) centre += p;
  FillPolygon(outline, centre / float(outline.size()), shade);
}

void Painter::FillPolygon(const std::vector<Vector2>& outline, Vector2 centre, const Shade& shade, float rim) {
  const size_t n = outline.size();
  if (n < 3) return;
  // Outward offsets in output pixels: the corners of the outline moved half a pixel out and in.
  std::vector<Vector2> pts(n);
  for (size_t i = 0; i < n; ++i) pts[i] = ToOutput(outline[i]);
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vector2 &a = pts[i], &b = pts[(i + 1) % n];
    // The sum is twice the signed area. Its sign gives the winding in output space, so outlines
    // may run either way round; an area near zero has no usable winding and draws nothing.
    area += a.x * b.y - b.x * a.y;
  }
  if (std::fabs(area) < 1e-4f) return;
  float side = area > 0 ? -1.0f : 1.0f;
  std::vector<Vector2> edgeNormal(n);
  for (size_t i = 0; i < n; ++i) {
    Vector2 d = (pts[(i + 1) % n] - pts[i]).normalized();
    edgeNormal[i] = Vector2{-d.y, d.x} * side;
  }
  // A convex outline fills as one polygon; a star-shaped one as the fan from its centre.
  bool convex = true;
  for (size_t i = 0; i < n && convex; ++i) {
    const Vector2 &a = pts[i], &b = pts[(i + 1) % n], &c = pts[(i + 2) % n];
    float turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    // The small tolerance lets corners that are straight but for rounding still count as convex.
    convex = turn * (area > 0 ? 1.0f : -1.0f) >= -1e-3f;
  }
  std::vector<int> inner(n), outer(n), deep(rim > 0 ? n : 0);
  for (size_t i = 0; i < n; ++i) {
    Vector2 n1 = edgeNormal[(i + n - 1) % n], n2 = edgeNormal[i];
    Vector2 m = n1 + n2;
    float q = m.sqrMagnitude();
    // This length moves both adjoining edges out by exactly one pixel: at a square's corner the
    // normals (0, -1) and (1, 0) give (1, -1). When the edges double back the normals cancel and
    // n1 stands in, avoiding a division by nearly zero.
    Vector2 off = q > 1e-6f ? m * (2.0f / q) : n1;
    // The sharper the corner, the longer the offset, so it is capped at 4 to stop spikes at thin
    // tips.
    if (off.magnitude() > 4) off = off.normalized() * 4;
    // The shade is read at the local point, not the output one, because its ramp is defined in the
    // painter's frame.
    Color8 col = Tinted(shade.At(outline[i]));
    Color8 faded = col;
    faded.a = 0;
    inner[i] = ctx_.AddVertex(pts[i] - off * (feather_ * 0.5f), col);
    outer[i] = ctx_.AddVertex(pts[i] + off * (feather_ * 0.5f), faded);
    if (rim > 0) deep[i] = ctx_.AddVertex(pts[i] - off * (feather_ * 0.5f + rim), col);
  }
  // With a rim the quads join only the deep and inner loops, leaving the middle unpainted.
  if (rim > 0) {
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      ctx_.AddPolygon({deep[i], deep[j], inner[j], inner[i]});
    }
  } else if (convex) {
    ctx_.AddPolygon(inner.data(), int(n));
  } else {
    int c = ctx_.AddVertex(ToOutput(centre), Tinted(shade.At(centre)));
    for (size_t i = 0; i < n; ++i) ctx_.AddTriangle(c, inner[i], inner[(i + 1) % n]);
  }
  // The soft edge reuses the inner vertices of the fill, so the two meet without a seam.
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    ctx_.AddPolygon({inner[i], inner[j], outer[j], outer[i]});
  }
}

std::vector<Vector2> Painter::EllipseOutline(Vector2 c, float rx, float ry, float angle) {
  float r = std::max(rx, ry);
  // The larger radius sets the point count, so the long side of a flat ellipse stays smooth. The
  // first point is not repeated at the end, as outlines are closed by their users.
  int n = std::clamp(int(std::ceil(2 * math::PI / StrokeBuilder::ArcStep(r))), 8, 256);
  float ca = std::cos(angle * math::Deg2Rad), sa = std::sin(angle * math::Deg2Rad);
  std::vector<Vector2> pts(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float t = 2 * math::PI * float(i) / float(n);
    Vector2 e{std::cos(t) * rx, std::sin(t) * ry};
    pts[size_t(i)] = c + Vector2{e.x * ca - e.y * sa, e.x * sa + e.y * ca};
  }
  return pts;
}

void Painter::FillCircle(Vector2 c, float r, Color color) {
  if (r <= 0) return;
  FillPolygon(EllipseOutline(c, r, r), c, Shade::Solid(color));
}

void Painter::FillEllipse(Vector2 c, float rx, float ry, float angle, Color color) {
  if (rx <= 0 || ry <= 0) return;
  FillPolygon(EllipseOutline(c, rx, ry, angle), c, Shade::Solid(color));
}

void Painter::FillRing(Vector2 c, float outerRadius, float innerRadius, Color color) {
  // A hole of half a pixel or less is not worth keeping, so the ring becomes a disc.
  if (innerRadius <= 0.5f) return FillCircle(c, outerRadius, color);
  if (outerRadius <= innerRadius) return;
  // A closed stroke along the middle circle is exactly the ring.
  float mid = (outerRadius + innerRadius) / 2;
  // Radii 10 and 6 give a middle circle of 8 and a stroke 4 wide, reaching 2 to each side.
  StrokePolyline(EllipseOutline(c, mid, mid), outerRadius - innerRadius, color, true);
}

std::vector<Vector2> Painter::RoundedRectOutline(Vector2 centre, Vector2 half, float radius) {
  // A radius too large for the shape is cut to the shorter half side: half sizes (20, 10) with
  // radius 50 give radius 10, a pill.
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  std::vector<Vector2> pts;
  if (radius < 0.5f) {
    return {centre + Vector2{-half.x, -half.y}, centre + Vector2{half.x, -half.y}, centre + Vector2{half.x, half.y},
            centre + Vector2{-half.x, half.y}};
  }
  int steps = std::max(2, int(std::ceil(math::PI / 2 / StrokeBuilder::ArcStep(radius))));
  const Vector2 corners[4] = {{half.x - radius, -half.y + radius},
                              {half.x - radius, half.y - radius},
                              {-half.x + radius, half.y - radius},
                              {-half.x + radius, -half.y + radius}};
  // Where a side has no length (a circle, a pill) one arc ends where the next begins: the point is
  // kept once, as a doubled point would bend the soft edge's offsets into a wedge there.
  auto add = [&](Vector2 p) {
    if (pts.empty() || Vector2::Distance(pts.back(), p) > 1e-3f) pts.push_back(p);
  };
  // The arcs run counter-clockwise from the bottom right corner, in the order of `corners`; the
  // straight sides arise from joining one arc's end to the next one's start.
  for (int k = 0; k < 4; ++k) {
    float a0 = -math::PI / 2 + float(k) * math::PI / 2;
    for (int s = 0; s <= steps; ++s) {
      float a = a0 + math::PI / 2 * float(s) / float(steps);
      add(centre + corners[k] + Vector2{std::cos(a), std::sin(a)} * radius);
    }
  }
  // The outline closes on itself, so the last point is compared with the first as well, which add
  // cannot do.
  if (pts.size() > 1 && Vector2::Distance(pts.front(), pts.back()) <= 1e-3f) pts.pop_back();
  return pts;
}

void Painter::FillRoundedRect(Vector2 centre, Vector2 half, float radius, const Shade& shade, float rim) {
  if (half.x <= 0 || half.y <= 0) return;
  // A band deeper than the shape is the whole shape.
  if (rim >= std::min(half.x, half.y) - feather_) rim = 0;
  FillPolygon(RoundedRectOutline(centre, half, radius), centre, shade, rim);
}

void Painter::FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) { FillPolygon({a, b, c}, color); }

void Painter::FillStar(Vector2 c, float outerRadius, float innerRadius, int points, float angle, Color color) {
  std::vector<Vector2> pts;
  for (int i = 0; i < points * 2; ++i) {
    // Corners start straight up at angle 0 and alternate between outer and inner radius; five
    // points give ten corners 36 degrees apart.
    float a = (angle + 90 + 180.0f * float(i) / float(points)) * math::Deg2Rad;
    float r = i % 2 == 0 ? outerRadius : innerRadius;
    pts.push_back(c + Vector2{std::cos(a), std::sin(a)} * r);
  }
  FillPolygon(pts, c, Shade::Solid(color));
}

void Painter::FillPie(Vector2 c, float r, float a0, float a1, Color color) {
  if (r <= 0 || a1 <= a0) return;
  if (a1 - a0 >= 360) return FillCircle(c, r, color);
  float span = (a1 - a0) * math::Deg2Rad;
  int steps = std::max(2, int(std::ceil(span / StrokeBuilder::ArcStep(r))));
  std::vector<Vector2> pts{c};
  for (int s = 0; s <= steps; ++s) {
    float a = a0 * math::Deg2Rad + span * float(s) / float(steps);
    pts.push_back(c + Vector2{std::cos(a), std::sin(a)} * r);
  }
  // Star-shaped about a point inside the wedge, near the centre.
  float mid = (a0 + a1) / 2 * math::Deg2Rad;
  // Up to 180 degrees the wedge is convex and fills as one polygon. Beyond that the tip is a
  // reflex corner and the fan spreads from this inner point.
  FillPolygon(pts, c + Vector2{std::cos(mid), std::sin(mid)} * (r * 0.3f), Shade::Solid(color));
}

void Painter::ShadedTriangle(Vector2 a, Vector2 b, Vector2 c, Color ca, Color cb, Color cc) {
  int i = ctx_.AddVertex(ToOutput(a), Tinted(ca));
  int j = ctx_.AddVertex(ToOutput(b), Tinted(cb));
  int k = ctx_.AddVertex(ToOutput(c), Tinted(cc));
  ctx_.AddTriangle(i, j, k);
}

void Painter::FillBand(const std::vector<Vector2>& top, float bottom, Color color) {
  if (top.size() < 2) return;
  Color8 col = Tinted(color), faded = col;
  faded.a = 0;
  int prevTop = -1, prevBottom = -1, prevEdge = -1;
  for (size_t i = 0; i < top.size(); ++i) {
    Vector2 t = top[i];
    // Each column has a solid vertex below the curve, one at the bottom and a faded one above the
    // curve. The offset is vertical rather than along the normal, and the bottom edge stays hard.
    int vt = ctx_.AddVertex(ToOutput({t.x, t.y - feather_ * 0.5f}), col);
    int vb = ctx_.AddVertex(ToOutput({t.x, bottom}), col);
    int ve = ctx_.AddVertex(ToOutput({t.x, t.y + feather_ * 0.5f}), faded);
    // The first column has no neighbour to join, so it only records its vertices.
    if (prevTop >= 0) {
      ctx_.AddPolygon({prevTop, vt, vb, prevBottom});
      ctx_.AddPolygon({prevTop, vt, ve, prevEdge});
    }
    prevTop = vt, prevBottom = vb, prevEdge = ve;
  }
}

void Painter::StrokePolyline(const std::vector<Vector2>& points, float width, Color color, bool closed,
                             bool roundCaps) {
  std::vector<StrokePoint> s;
  s.reserve(points.size());
  Color8 c = Tinted(color);
  // Points are mapped to output before stroking, and the builder takes half widths. The painter's
  // feather is not passed on, so it shapes fills only.
  for (Vector2 p : points) s.push_back({ToOutput(p), width / 2, c});
  StrokeBuilder b;
  b.closed = closed;
  b.roundCaps = roundCaps;
  b.Append(ctx_, s);
}

void Painter::StrokeArc(Vector2 c, float r, float width, float a0, float a1, Color color, bool roundCaps) {
  float span = (a1 - a0) * math::Deg2Rad;
  // The step suits the outer edge of the stroke, where facets would show most. The absolute value
  // allows a1 below a0, which runs the arc clockwise.
  int steps = std::max(2, int(std::ceil(std::fabs(span) / StrokeBuilder::ArcStep(r + width / 2))));
  std::vector<Vector2> pts;
  for (int s = 0; s <= steps; ++s) {
    float a = a0 * math::Deg2Rad + span * float(s) / float(steps);
    pts.push_back(c + Vector2{std::cos(a), std::sin(a)} * r);
  }
  StrokePolyline(pts, width, color, false, roundCaps);
}

void Painter::StrokeRoundedRect(Vector2 centre, Vector2 half, float radius, float width, Color color) {
  // The stroke is centred on the outline, so half its width lies outside the given half sizes.
  StrokePolyline(RoundedRectOutline(centre, half, radius), width, color, true);
}

}  // namespace oneline
