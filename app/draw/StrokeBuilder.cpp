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
  if (radius <= 0.5f) return engine::Mathf::PI / 3;
  float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.25f / radius));
  return std::clamp(step, 0.04f, engine::Mathf::PI / 3);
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
      s.color.a = Uint8(float(s.color.a) * std::max(0.0f, s.halfWidth) * 2.0f);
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

  // Rim directions on the left (+normal) and right side of each spine point, in forward order.
  std::vector<std::vector<Vector2>> left(m), right(m);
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
    if (reach <= 0.5f * std::min(length[in], length[out])) inner = {Miter(n1, n2) * s};
    else inner = {n1 * s, n2 * s};
    std::vector<Vector2> outer;
    float step = ArcStep(hw);
    int steps = std::max(1, int(std::ceil(std::fabs(phi) / step)));
    for (int k = 0; k <= steps; ++k) outer.push_back(Rotate(n1 * -s, phi * float(k) / float(steps)));
    if (s > 0) left[i] = std::move(inner), right[i] = std::move(outer);
    else left[i] = std::move(outer), right[i] = std::move(inner);
  }

  std::vector<int> spineIds(m);
  for (size_t i = 0; i < m; ++i) spineIds[i] = ctx.AddVertex(p[i].position, p[i].color);

  auto cap = [&](std::vector<Rim>& rim, Vector2 from, int index) {
    if (!roundCaps) return;
    float step = ArcStep(p[size_t(index)].halfWidth);
    int steps = std::max(2, int(std::ceil(engine::Mathf::PI / step)));
    for (int k = 1; k < steps; ++k) rim.push_back({Rotate(from, -engine::Mathf::PI * float(k) / float(steps)), index});
  };

  if (closed) {
    std::vector<Rim> l, r;
    for (size_t i = 0; i < m; ++i) {
      for (Vector2 d : left[i]) l.push_back({d, int(i)});
      for (Vector2 d : right[i]) r.push_back({d, int(i)});
    }
    Emit(ctx, p, spineIds, l);
    Emit(ctx, p, spineIds, r);
    return;
  }
  std::vector<Rim> rim;
  for (size_t i = 0; i < m; ++i)
    for (Vector2 d : left[i]) rim.push_back({d, int(i)});
  cap(rim, normal[segments - 1], int(m - 1));
  for (size_t i = m; i-- > 0;)
    for (auto it = right[i].rbegin(); it != right[i].rend(); ++it) rim.push_back({*it, int(i)});
  cap(rim, -normal[0], 0);
  Emit(ctx, p, spineIds, rim);
}

void StrokeBuilder::Emit(DrawContext& ctx, const std::vector<StrokePoint>& spine, const std::vector<int>& spineIds,
                         const std::vector<Rim>& rim) const {
  const size_t n = rim.size();
  if (n < 2) return;
  std::vector<int> inner(n), outer(n);
  float half = feather / 2;
  for (size_t k = 0; k < n; ++k) {
    const StrokePoint& s = spine[size_t(rim[k].index)];
    float in = std::max(0.0f, s.halfWidth - half), out = s.halfWidth + half;
    SDL_Color faded = s.color;
    faded.a = 0;
    inner[k] = ctx.AddVertex(s.position + rim[k].dir * in, s.color);
    outer[k] = feather > 0 ? ctx.AddVertex(s.position + rim[k].dir * out, faded) : inner[k];
  }
  for (size_t k = 0; k < n; ++k) {
    size_t j = (k + 1) % n;
    int a = rim[k].index, b = rim[j].index;
    ctx.AddTriangle(spineIds[size_t(a)], inner[k], inner[j]);
    if (a != b) ctx.AddTriangle(spineIds[size_t(a)], inner[j], spineIds[size_t(b)]);
    if (feather > 0) {
      ctx.AddTriangle(inner[k], inner[j], outer[j]);
      ctx.AddTriangle(inner[k], outer[j], outer[k]);
    }
  }
}

}  // namespace oneline
