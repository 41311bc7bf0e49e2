#include "app/draw/StrokeBuilder.hpp"

#include <algorithm>
#include <cmath>

namespace oneline {
using engine::Vector2;

namespace {

inline float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
inline Vector2 Rotate(Vector2 v, float a) {
  float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
inline Vector2 Perp(Vector2 d) { return {-d.y, d.x}; }

// Offset of the corner where two offset edges meet, per unit of half width.
inline Vector2 Miter(Vector2 n1, Vector2 n2) {
  Vector2 m = n1 + n2;
  float q = m.sqrMagnitude();
  return q > 1e-6f ? m * (2.0f / q) : n1;
}

}  // namespace

float StrokeBuilder::ArcStep(float radius) {
  if (radius <= 0.5f) return engine::math::PI / 3;
  float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.25f / radius));
  return std::clamp(step, 0.04f, engine::math::PI / 3);
}

void StrokeBuilder::Append(DrawContext& ctx, std::span<const StrokePoint> input) const {
  // Points closer than a twentieth of a pixel add nothing but unstable directions.
  std::vector<StrokePoint> p;
  p.reserve(input.size());
  for (const StrokePoint& s : input) {
    if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !std::isfinite(s.halfWidth)) continue;
    if (!p.empty() && (s.position - p.back().position).sqrMagnitude() < 0.0025f) {
      if (&s == &input.back() && p.size() > 1) p.back() = s;
      continue;
    }
    p.push_back(s);
  }
  if (closed && p.size() > 2 && (p.front().position - p.back().position).sqrMagnitude() < 0.0025f) p.pop_back();
  const size_t m = p.size();
  if (m < 2 || (closed && m < 3)) return;

  // A line thinner than a pixel is drawn one pixel wide and fainter.
  for (StrokePoint& s : p) {
    if (s.halfWidth < 0.5f) {
      s.color.a = uint8_t(float(s.color.a) * std::max(0.0f, s.halfWidth) * 2.0f);
      s.halfWidth = 0.5f;
    }
  }

  const size_t segments = closed ? m : m - 1;
  std::vector<Vector2> dir(segments), normal(segments);
  std::vector<float> length(segments);
  for (size_t i = 0; i < segments; ++i) {
    Vector2 d = p[(i + 1) % m].position - p[i].position;
    length[i] = d.magnitude();
    dir[i] = d / length[i];
    normal[i] = Perp(dir[i]);
  }

  // Rim directions on the left (+normal) and right side of each spine point, in forward order, and
  // at each bend which side is outside (+1 left, -1 right, 0 straight) and whether the inside mitres.
  std::vector<std::vector<Vector2>> left(m), right(m);
  std::vector<int> outside(m, 0);
  std::vector<bool> mitred(m, true);
  for (size_t i = 0; i < m; ++i) {
    bool interior = closed || (i > 0 && i + 1 < m);
    if (!interior) {
      Vector2 n = normal[i == 0 ? 0 : segments - 1];
      left[i] = {n};
      right[i] = {-n};
      continue;
    }
    size_t in = (i + segments - 1) % segments, out = i % segments;
    Vector2 n1 = normal[in], n2 = normal[out];
    float phi = std::atan2(Cross(dir[in], dir[out]), Vector2::Dot(dir[in], dir[out]));
    if (std::fabs(phi) < 1e-3f) {
      Vector2 mdir = Miter(n1, n2);
      left[i] = {mdir};
      right[i] = {-mdir};
      continue;
    }
    float s = phi > 0 ? 1.0f : -1.0f;  // the side the line turns toward is the inner side
    float hw = p[i].halfWidth;
    float reach = hw * std::tan(std::min(std::fabs(phi), 3.1f) / 2);
    std::vector<Vector2> inner;
    mitred[i] = reach <= 0.5f * std::min(length[in], length[out]);
    if (mitred[i])
      inner = {Miter(n1, n2) * s};
    else
      inner = {n1 * s, n2 * s};
    std::vector<Vector2> outer;
    float step = ArcStep(hw);
    int steps = std::max(1, int(std::ceil(std::fabs(phi) / step)));
    for (int k = 0; k <= steps; ++k) outer.push_back(Rotate(n1 * -s, phi * float(k) / float(steps)));
    outside[i] = s > 0 ? -1 : 1;
    if (s > 0)
      left[i] = std::move(inner), right[i] = std::move(outer);
    else
      left[i] = std::move(outer), right[i] = std::move(inner);
  }

  // Each rim point becomes two vertices: on the solid edge and, faded out, `feather` further out.
  struct Ids {
    int in, out;
  };
  const float half = feather / 2;
  auto rimPoint = [&](size_t i, Vector2 d) {
    const StrokePoint& sp = p[i];
    Color8 faded = sp.color;
    faded.a = 0;
    int in = ctx.AddVertex(sp.position + d * std::max(0.0f, sp.halfWidth - half), sp.color);
    int out = feather > 0 ? ctx.AddVertex(sp.position + d * (sp.halfWidth + half), faded) : in;
    return Ids{in, out};
  };
  std::vector<std::vector<Ids>> leftIds(m), rightIds(m);
  for (size_t i = 0; i < m; ++i) {
    for (Vector2 d : left[i]) leftIds[i].push_back(rimPoint(i, d));
    for (Vector2 d : right[i]) rightIds[i].push_back(rimPoint(i, d));
  }
  auto capIds = [&](size_t i, Vector2 from) {
    std::vector<Ids> ids;
    if (!roundCaps) return ids;
    int steps = std::max(2, int(std::ceil(engine::math::PI / ArcStep(p[i].halfWidth))));
    for (int k = 1; k < steps; ++k)
      ids.push_back(rimPoint(i, Rotate(from, -engine::math::PI * float(k) / float(steps))));
    return ids;
  };
  auto spine = [&](size_t i) { return ctx.AddVertex(p[i].position, p[i].color); };

  // The body: one quad per segment, between the rims of its two ends.
  for (size_t sgm = 0; sgm < segments; ++sgm) {
    size_t i = sgm, j = (sgm + 1) % m;
    ctx.AddPolygon({leftIds[i].back().in, leftIds[j].front().in, rightIds[j].front().in, rightIds[i].back().in});
  }
  // Bends: the round outside, closed by the inner mitre point or, at a sharp bend, by the spine point.
  std::vector<int> poly;
  for (size_t i = 0; i < m; ++i) {
    if (outside[i] == 0) continue;
    const std::vector<Ids>& arc = outside[i] > 0 ? leftIds[i] : rightIds[i];
    const std::vector<Ids>& inner = outside[i] > 0 ? rightIds[i] : leftIds[i];
    poly.clear();
    int centre = mitred[i] ? inner.front().in : spine(i);
    poly.push_back(centre);
    for (const Ids& a : arc) poly.push_back(a.in);
    ctx.AddPolygon(poly.data(), int(poly.size()));
    if (!mitred[i]) ctx.AddTriangle(centre, inner.front().in, inner.back().in);
  }
  auto fringe = [&](const std::vector<Ids>& loop, bool cyclic) {
    if (feather <= 0) return;
    for (size_t k = 0; k + (cyclic ? 0 : 1) < loop.size(); ++k) {
      const Ids &a = loop[k], &b = loop[(k + 1) % loop.size()];
      ctx.AddPolygon({a.in, b.in, b.out, a.out});
    }
  };
  std::vector<Ids> loop;
  if (closed) {
    for (size_t i = 0; i < m; ++i) loop.insert(loop.end(), leftIds[i].begin(), leftIds[i].end());
    fringe(loop, true);
    loop.clear();
    for (size_t i = 0; i < m; ++i) loop.insert(loop.end(), rightIds[i].begin(), rightIds[i].end());
    fringe(loop, true);
    return;
  }
  // Caps: half discs around the end points, from the left rim round to the right one.
  std::vector<Ids> endCap = capIds(m - 1, normal[segments - 1]), startCap = capIds(0, -normal[0]);
  if (roundCaps) {
    poly.assign({spine(m - 1), leftIds[m - 1].back().in});
    for (const Ids& a : endCap) poly.push_back(a.in);
    poly.push_back(rightIds[m - 1].back().in);
    ctx.AddPolygon(poly.data(), int(poly.size()));
    poly.assign({spine(0), rightIds[0].front().in});
    for (const Ids& a : startCap) poly.push_back(a.in);
    poly.push_back(leftIds[0].front().in);
    ctx.AddPolygon(poly.data(), int(poly.size()));
  }
  for (size_t i = 0; i < m; ++i) loop.insert(loop.end(), leftIds[i].begin(), leftIds[i].end());
  loop.insert(loop.end(), endCap.begin(), endCap.end());
  for (size_t i = m; i-- > 0;) loop.insert(loop.end(), rightIds[i].rbegin(), rightIds[i].rend());
  loop.insert(loop.end(), startCap.begin(), startCap.end());
  fringe(loop, true);
}

}  // namespace oneline
