/*
 * Turns a polyline with a gradient, two end widths and a material name into strokes or dots. The
 * points become samples that carry their arc length, extra samples are inserted where the colour
 * changes, and the material then decides whether the list is stroked whole, cut into dashes or
 * read at single positions. Colour and width are computed from arc length alone, so an
 * interpolated sample needs no look of its own. Nothing is kept between calls.
 */
#include "app/draw/LineDrawer.hpp"

#include <algorithm>
#include <cmath>

#include "app/draw/Painter.hpp"

namespace oneline {
using engine::Color;
using engine::Vector2;

namespace {

struct Sample {
  Vector2 position;
  float s;  // arc length from the start, in pixels
};

// Points with a NaN or infinite coordinate are dropped and the length runs straight across the
// gap. Repeated points stay with equal arc lengths, so Refine and Slice must cope with segments of
// zero length.
std::vector<Sample> Measure(const std::vector<Vector2>& points) {
  std::vector<Sample> out;
  out.reserve(points.size());
  float s = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) continue;
    if (!out.empty()) s += Vector2::Distance(out.back().position, points[i]);
    out.push_back({points[i], s});
  }
  return out;
}

// Adds samples at the given arc lengths (sorted) so that colour keys and hue steps fall on points.
std::vector<Sample> Refine(const std::vector<Sample>& in, const std::vector<float>& at) {
  std::vector<Sample> out;
  out.reserve(in.size() + at.size());
  size_t k = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    if (i > 0) {
      const Sample &a = in[i - 1], &b = in[i];
      while (k < at.size() && at[k] <= a.s) ++k;
      // Only cuts strictly inside the segment add a sample: with samples at 0 and 100 and cuts at
      // 0, 50 and 100, just 50 is inserted. A cut between the two also proves b.s > a.s, so the
      // division is sound.
      while (k < at.size() && at[k] < b.s) {
        float u = (at[k] - a.s) / (b.s - a.s);
        out.push_back({Vector2::Lerp(a.position, b.position, u), at[k]});
        ++k;
      }
    }
    out.push_back(in[i]);
  }
  return out;
}

// The part of the line between arc lengths s0 and s1.
std::vector<Sample> Slice(const std::vector<Sample>& in, float s0, float s1) {
  std::vector<Sample> out;
  for (size_t i = 1; i < in.size(); ++i) {
    const Sample &a = in[i - 1], &b = in[i];
    // Zero-length segments are skipped because the interpolation below divides by their length. A
    // slice that starts past the end comes back empty.
    if (b.s < s0 || a.s > s1 || b.s <= a.s) continue;
    auto at = [&](float s) { return Sample{Vector2::Lerp(a.position, b.position, (s - a.s) / (b.s - a.s)), s}; };
    if (out.empty()) out.push_back(a.s >= s0 ? a : at(s0));
    if (b.s <= s1)
      out.push_back(b);
    else {
      out.push_back(at(s1));
      break;
    }
  }
  return out;
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }
Color Lighter(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }

}  // namespace

bool LineDrawer::IsKnownMaterial(std::string_view name) {
  return name == "plain" || name == "dashed" || name == "dotted" || name == "glow" || name == "rainbow";
}

Color LineDrawer::Hue(float t, float alpha) {
  float h = std::clamp(t, 0.0f, 1.0f) * 300.0f / 60.0f;  // red through magenta, not back to red
  float s = 0.85f, v = 0.97f;
  // At t = 1, h is 5; the cap keeps it in the last sector with f = 1, which gives {v, p, v},
  // magenta.
  int i = std::min(4, int(h));
  float f = h - float(i);
  float p = v * (1 - s), q = v * (1 - s * f), u = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, u, p, alpha};
    case 1:
      return {q, v, p, alpha};
    case 2:
      return {p, v, u, alpha};
    case 3:
      return {p, q, v, alpha};
    default:
      return {u, p, v, alpha};
  }
}

void LineDrawer::Draw(DrawContext& ctx, const LineLook& line) {
  std::vector<Sample> base = Measure(line.points);
  if (base.size() < 2) return;
  const float length = base.back().s;
  if (!(length > 0.05f)) return;
  const std::string_view material = IsKnownMaterial(line.material) ? line.material : "plain";
  const bool rainbow = material == "rainbow";

  std::vector<float> cuts;
  for (const auto& k : line.gradient.colorKeys()) cuts.push_back(k.time * length);
  for (const auto& k : line.gradient.alphaKeys()) cuts.push_back(k.time * length);
  if (rainbow) {
    // About one hue step per 8 pixels: 400 pixels give 50 steps and so 49 cuts, while a 40 pixel
    // line still gets 12 steps.
    int steps = std::clamp(int(length / 8), 12, 96);
    for (int i = 1; i < steps; ++i) cuts.push_back(length * float(i) / float(steps));
  }
  // Refine walks the cuts once, so the separately gathered keys and hue steps must be put in order
  // first.
  std::sort(cuts.begin(), cuts.end());
  std::vector<Sample> samples = Refine(base, cuts);

  auto colorAt = [&](float s) {
    float t = s / length;
    Color g = line.gradient.Evaluate(t);
    return rainbow ? Hue(t, g.a * line.alpha) : WithAlpha(g, line.alpha);
  };
  auto halfWidthAt = [&](float s) {
    return std::max(0.0f, engine::math::LerpUnclamped(line.startWidth, line.endWidth, s / length)) / 2;
  };
  auto stroke = [&](const std::vector<Sample>& part, float widthScale, float feather, auto&& shade) {
    std::vector<StrokePoint> pts;
    pts.reserve(part.size());
    for (const Sample& p : part)
      pts.push_back({p.position, halfWidthAt(p.s) * widthScale, ToColor8(shade(colorAt(p.s)))});
    StrokeBuilder b;
    b.feather = feather;
    b.Append(ctx, pts);
  };
  auto same = [](Color c) { return c; };
  // The floor of 1 keeps the dash and dot loops advancing even for a line of zero width.
  float width = std::max(1.0f, (line.startWidth + line.endWidth) / 2);

  if (material == "dashed") {
    // Round ends add half a width at each end of a dash: 2 widths of dash, 1.2 of gap as seen.
    float dash = width, gap = width * 2.2f;
    for (float s = 0; s < length; s += dash + gap) {
      std::vector<Sample> part = Slice(samples, s, std::min(length, s + dash));
      // A dash at the very end shorter than its width still shows as a round dot.
      if (part.size() >= 2) stroke(part, 1.0f, 1.0f, same);
    }
    return;
  }
  if (material == "dotted") {
    Painter painter(ctx, {0, 0});
    // At width 10 the dots are 19 apart and 9.5 across, leaving gaps as wide as the dots.
    float spacing = width * 1.9f;
    for (float s = 0; s <= length + 0.01f; s += spacing) {
      std::vector<Sample> at = Slice(samples, s, s);
      // The loop may run just past the end to allow for rounding; the slice is then empty and the
      // last sample places the dot.
      Vector2 p = at.empty() ? samples.back().position : at.front().position;
      // Samples are in output pixels, y down, while the painter's frame is y up, so y is negated
      // here and ToOutput turns it back.
      painter.FillCircle({p.x, -p.y}, halfWidthAt(s) * 0.95f, colorAt(s));
    }
    return;
  }
  if (material == "glow") {
    // Order matters: the halo lies lowest, the core covers its middle, and the pale highlight goes
    // on top.
    stroke(samples, 2.1f, width * 1.4f, [](Color c) { return WithAlpha(c, 0.38f); });
    stroke(samples, 1.0f, 1.0f, same);
    stroke(samples, 0.38f, 1.0f, [](Color c) { return WithAlpha(Lighter(c, 0.6f), 0.9f); });
    return;
  }
  stroke(samples, 1.0f, 1.0f, same);
}

}  // namespace oneline
