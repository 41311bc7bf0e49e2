/*
 * Draws a level's paths, corners and optional hint route fitted into a pixel rectangle, and can
 * save one such drawing as a PNG. Bounds gathers the world extent, Fit turns it into a WorldView,
 * and Draw and Place both map points through that view, so they agree as long as they get the same
 * area and options. Mapped points are pixels with y down. LineDrawer takes them as they are, but
 * Painter shapes get a negated y.
 */
#include "app/headless/LevelPicture.hpp"

#include <algorithm>
#include <cmath>

#include "app/draw/LineDrawer.hpp"
#include "app/draw/Painter.hpp"
#include "app/draw/Palette.hpp"
#include "app/draw/WorldView.hpp"
#include "app/headless/Offscreen.hpp"

using namespace game;

namespace oneline {
using engine::Color;
using engine::Rect;
using engine::Vector2;

namespace {

// In world units. A line width of 0.2 gives 0.17, while 0.1 would give 0.085 and is raised to
// 0.12.
float DotRadius(const LevelFile& level) { return std::max(0.12f, level.levelLineWidth * 0.85f); }

// The first finite point replaces r with an empty rectangle at that point, so the origin is not
// drawn into the extent. Non-finite points are ignored, since one of them would spoil the scale
// for the whole figure.
void Grow(Rect& r, bool& any, Vector2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  if (!any) {
    r = {p.x, p.y, 0, 0};
    any = true;
    return;
  }
  // The far edges have to be taken before r.x and r.y move, because width and height count from
  // the old corner.
  float x1 = std::max(r.x + r.width, p.x), y1 = std::max(r.y + r.height, p.y);
  r.x = std::min(r.x, p.x), r.y = std::min(r.y, p.y);
  r.width = x1 - r.x, r.height = y1 - r.y;
}

// The padding makes room for the dots and half the line width, which reach beyond the points. A 4
// x 2 figure with line width 0.2 has pad 0.204, so w = 4.408 and h = 2.408. In a 200 x 200 area
// with margin 0.06, 176 pixels are left each way, and the smaller scale, 176 / 4.408 = 39.9, wins.
WorldView Fit(const LevelFile& level, IntRect area, const LevelPicture::Options& o) {
  Rect b = LevelPicture::Bounds(level, o.hint);
  float pad = std::max(level.levelLineWidth / 2, DotRadius(level)) * 1.2f;
  float margin = float(std::min(area.w, area.h)) * o.margin;
  float w = std::max(b.width + 2 * pad, 1e-3f), h = std::max(b.height + 2 * pad, 1e-3f);
  float ppu = std::min((float(area.w) - 2 * margin) / w, (float(area.h) - 2 * margin) / h);
  // Written as a negation so that NaN is caught along with a zero or negative scale, as when the
  // area has no room left.
  if (!(ppu > 0)) ppu = 1;
  WorldView v;
  v.centre = b.center();
  v.screenCentre = {float(area.x) + float(area.w) / 2, float(area.y) + float(area.h) / 2};
  v.pixelsPerUnit = ppu;
  return v;
}

// Expects dir as a unit vector in y-down pixels. The tip lies size ahead of at and the base 0.35 *
// size behind it.
void Arrow(Painter& p, Vector2 at, Vector2 dir, float size, Color c) {
  Vector2 side{-dir.y, dir.x};
  Vector2 tip = at + dir * size, back = at - dir * (size * 0.35f);
  p.FillTriangle({tip.x, -tip.y}, {back.x + side.x * size * 0.75f, -(back.y + side.y * size * 0.75f)},
                 {back.x - side.x * size * 0.75f, -(back.y - side.y * size * 0.75f)}, c);
}

}  // namespace

// With hint set the route counts too, so the same level may be drawn smaller than without it. A
// level with no finite point gives a default Rect.
Rect LevelPicture::Bounds(const LevelFile& level, bool hint) {
  Rect r;
  bool any = false;
  for (const LevelCorner& c : level.corners) Grow(r, any, c.position);
  for (const LevelPath& path : level.paths)
    for (Vector2 p : path.points) Grow(r, any, p);
  if (hint && level.hint)
    for (Vector2 p : level.hint->Route(level.useSpline)) Grow(r, any, p);
  return r;
}

Vector2 LevelPicture::Place(const LevelFile& level, IntRect area, const Options& options, Vector2 world) {
  return Fit(level, area, options).ToPixels(world);
}

void LevelPicture::Draw(DrawContext& ctx, const LevelFile& level, IntRect area, const Options& o) {
  Painter screen(ctx, {0, 0});
  if (o.background)
    screen.FillRoundedRect({float(area.x) + float(area.w) / 2, -(float(area.y) + float(area.h) / 2)},
                           {float(area.w) / 2, float(area.h) / 2}, 0, palette::background);
  WorldView view = Fit(level, area, o);
  float ppu = view.pixelsPerUnit;

  // The pixel minimums here and for the dots keep a large level visible in a small thumbnail.
  float lineWidth = std::max(1.5f, level.levelLineWidth * ppu);
  for (const LevelPath& path : level.paths) {
    std::vector<Vector2> pts;
    for (Vector2 p : path.points) pts.push_back(view.ToPixels(p));
    LineDrawer::Draw(ctx, {pts, lineWidth, lineWidth, level.levelLineGradient, "plain"});
  }
  float r = std::max(2.0f, DotRadius(level) * ppu);
  for (const LevelCorner& c : level.corners) {
    Vector2 p = view.ToPixels(c.position);
    screen.FillCircle({p.x, -p.y}, r, Color::white());
    screen.FillCircle({p.x, -p.y}, r * 0.74f, palette::ink);
  }
  if (!o.hint || !level.hint) return;
  const std::vector<Vector2>& route = level.hint->Route(level.useSpline);
  if (route.size() < 2) return;
  std::vector<Vector2> pts;
  for (Vector2 p : route) pts.push_back(view.ToPixels(p));
  float hintWidth = std::max(2.0f, lineWidth * 0.42f);
  engine::Gradient accent(palette::hint);
  LineDrawer::Draw(ctx, {pts, hintWidth, hintWidth, accent, "dashed"});
  // The arrow points from the start along the route's first step.
  Vector2 dir;
  // Points that coincide with the start give no direction, so the first distinct one is used. If
  // there is none, the start marker and arrow are left out.
  for (size_t i = 1; i < pts.size() && dir.sqrMagnitude() == 0; ++i) dir = (pts[i] - pts[0]).normalized();
  if (dir.sqrMagnitude() == 0) return;
  screen.FillCircle({pts[0].x, -pts[0].y}, hintWidth * 1.5f, palette::hint);
  // The arrow's base reaches back 0.91 * hintWidth, which still leaves a gap between it and the
  // corner dot.
  Arrow(screen, pts[0] + dir * (r + hintWidth * 1.8f), dir, hintWidth * 2.6f, palette::hint);
}

bool RenderLevelToPng(const LevelFile& level, int w, int h, bool hint, const std::filesystem::path& path,
                      std::string* error) {
  Offscreen shot(w, h);
  if (!shot.ok()) {
    if (error) *error = path.string() + ": " + shot.error();
    return false;
  }
  LevelPicture::Options o;
  o.hint = hint;
  LevelPicture::Draw(shot.context(), level, {0, 0, w, h}, o);
  shot.context().Flush();
  return shot.SavePng(path, error);
}

}  // namespace oneline
