/*
 * Keeps the camera view, the billboard and the marks fitted to the free part of the screen. Apply
 * runs at the start and on every update, but does the layout again when the screen size, the
 * figure, its camera size or its world bounds differ from the last layout. A layout first works
 * out the board rectangle, then fits the figure's bounds into it and writes the scale and centre
 * to the camera. The billboard and marks come last, because they convert between world and screen
 * through the view just written.
 */
#include "flow/BoardLayout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/OneLineCorner.hpp"
#include "engine/App.hpp"
#include "engine/GameObject.hpp"
#include "flow/OneLineManager.hpp"
#include "sdk/ingame_ads/InGameAds.hpp"

namespace game {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// A negative width marks a rectangle that holds nothing yet, so the first point replaces it
// instead of stretching it from the origin. Starting from {0, 0, -1, -1}, point (3, 2) with pad
// 0.5 gives {2.5, 1.5, 1, 1}.
Rect Grow(Rect r, Vector2 p, float pad) {
  if (r.width < 0) return {p.x - pad, p.y - pad, 2 * pad, 2 * pad};
  float x0 = std::min(r.x, p.x - pad), y0 = std::min(r.y, p.y - pad);
  float x1 = std::max(r.x + r.width, p.x + pad), y1 = std::max(r.y + r.height, p.y + pad);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Measures from the circle's centre to the nearest point of the rectangle; an axis on which the
// centre lies within the rectangle adds 0. Touching counts as covering: for a rectangle spanning 0
// to 10 and a centre 3 to its right, radius 3 covers.
bool Covers(const Rect& r, const Vector3& circle) {
  float dx = std::max({r.x - circle.x, 0.0f, circle.x - (r.x + r.width)});
  float dy = std::max({r.y - circle.y, 0.0f, circle.y - (r.y + r.height)});
  return dx * dx + dy * dy <= circle.z * circle.z;
}

}  // namespace

BoardLayout::Fit BoardLayout::FitFigure(Vector2 screen, Rect board, Rect bounds, float cameraSize, Vector2 rest) {
  Fit fit;
  // A size of 0 or less would divide by zero below, so 10 stands in; Apply uses the same
  // substitute for the view scale and the two must agree. At size 10 a 1080 x 2400 screen allows
  // 120 pixels per unit by height and 96 by width, so 96 is taken.
  const float size = cameraSize > 0 ? cameraSize : 10;
  // The authored view, 2 sizes tall and 9:16 of that wide, stays whole on the screen.
  fit.pixelsPerUnit = std::min(screen.y / (2 * size), screen.x / (2 * size * kAuthoredAspect));
  // With nothing to fit, the rest position goes to the board's middle at the authored scale. A
  // figure flat on one axis passes on, and the checks below skip the division for that axis.
  if (bounds.width <= 0 && bounds.height <= 0) {
    fit.viewCentre = board.center();
    return fit;
  }
  if (bounds.width > 0) fit.pixelsPerUnit = std::min(fit.pixelsPerUnit, board.width / bounds.width);
  if (bounds.height > 0) fit.pixelsPerUnit = std::min(fit.pixelsPerUnit, board.height / bounds.height);
  // The rest position is shifted against the figure's offset from it. With the board's middle at x
  // = 540, a figure centred 2 units right of rest and 96 pixels per unit, rest lands at 348 and
  // the figure's middle at 540.
  fit.viewCentre = board.center() - (bounds.center() - rest) * fit.pixelsPerUnit;
  return fit;
}

Rect BoardLayout::FigureBounds(const OneLineLevel& figure) {
  Rect r{0, 0, -1, -1};
  for (const auto& corner : figure.corners) {
    if (!corner) continue;
    float pad = figure.levelLineWidth / 2;
    if (auto* dot = corner->gameObject()->GetComponent<engine::SpriteRenderer>())
      pad = std::max(pad, std::max(dot->size.x, dot->size.y) / 2);
    r = Grow(r, corner->transform()->position().xy(), pad);
  }
  const float half = std::max(figure.levelLineWidth, figure.drawLineWidth) / 2;
  for (const LinePath& path : figure.paths) {
    // The drawn line is measured when it has points; otherwise the path's own points stand in for
    // it.
    if (const engine::LineRenderer* line = path.lineLevel.get(); line && line->positionCount() > 0) {
      for (const Vector3& p : line->positions()) r = Grow(r, p.xy(), half);
    } else {
      for (const auto& t : path.points)
        if (t) r = Grow(r, t->position().xy(), half);
    }
  }
  // The -1 mark must not leave this method: an all-zero rectangle sends FitFigure into its branch
  // for an empty figure.
  if (r.width < 0) return {};
  return r;
}

std::vector<Vector3> BoardLayout::CornerCircles(const OneLineLevel& figure, const engine::Camera& camera) {
  std::vector<Vector3> out;
  const float ppu = camera.PixelsPerUnit();
  for (const auto& corner : figure.corners) {
    if (!corner) continue;
    // The same radius rule as in FigureBounds, so the circles match the extent the figure was
    // fitted by.
    float radius = figure.levelLineWidth / 2;
    if (auto* dot = corner->gameObject()->GetComponent<engine::SpriteRenderer>())
      radius = std::max(radius, std::max(dot->size.x, dot->size.y) / 2);
    Vector2 p = camera.WorldToScreenPoint(corner->transform()->position()).xy();
    out.push_back({p.x, p.y, radius * ppu});
  }
  return out;
}

std::vector<Vector3> BoardLayout::LineCircles(const OneLineLevel& figure, const engine::Camera& camera) {
  std::vector<Vector3> out;
  const float ppu = camera.PixelsPerUnit();
  const float radius = std::max(figure.levelLineWidth, figure.drawLineWidth) / 2;
  // Neighbouring circles lie at most this far apart, so they overlap along the line; the floor of
  // 0.05 prevents a division by zero for lines without width. With radius 0.3, an edge 1 unit long
  // is cut into 4 parts and gets 5 circles.
  const float step = std::max(0.05f, radius);
  for (const LinePath& path : figure.paths) {
    const engine::LineRenderer* line = path.lineLevel.get();
    if (!line) continue;
    const auto& p = line->positions();
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      const Vector2 a = p[i].xy(), b = p[i + 1].xy();
      const int n = std::max(1, int(std::ceil(Vector2::Distance(a, b) / step)));
      for (int k = 0; k <= n; ++k) {
        Vector2 s = camera.WorldToScreenPoint(Vector2::Lerp(a, b, float(k) / float(n))).xy();
        out.push_back({s.x, s.y, radius * ppu});
      }
    }
  }
  return out;
}

Vector2 BoardLayout::FreeSpot(Rect board, Vector2 size, const std::vector<Vector3>& circles, Vector2 preferred,
                              Vector2 fallback) {
  // Candidates lie on a grid a quarter of the mark's shorter side apart, so the result is the
  // nearest free grid point rather than the exact nearest spot. The minimum of 4 pixels keeps the
  // loops advancing for a mark of size 0.
  const float step = std::max(4.0f, std::min(size.x, size.y) / 4);
  auto free = [&](Vector2 c) {
    Rect r{c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
    return std::none_of(circles.begin(), circles.end(), [&](const Vector3& k) { return Covers(r, k); });
  };
  Vector2 best = fallback;
  float bestDistance = std::numeric_limits<float>::max();
  // Centres start and end half a mark inside the board, and 0.01 absorbs rounding when the mark
  // just fits. A mark larger than the board gets no candidate, which leaves the fallback.
  for (float y = board.y + size.y / 2; y <= board.y + board.height - size.y / 2 + 0.01f; y += step)
    for (float x = board.x + size.x / 2; x <= board.x + board.width - size.x / 2 + 0.01f; x += step) {
      Vector2 c{x, y};
      float d = Vector2::Distance(c, preferred);
      // The distance is compared first, so the circles are searched just for candidates that would
      // improve the result. On a tie the earlier one, lower and further left, stays.
      if (d < bestDistance && free(c)) best = c, bestDistance = d;
    }
  return best;
}

void BoardLayout::Start() { Apply(); }

void BoardLayout::Update() { Apply(); }

Rect BoardLayout::Board(float k) const {
  const Vector2 screen = app()->screenSize();
  float top = screen.y, bottom = bannerStrip * k;
  if (const engine::RectTransform* t = topBar.get()) top = t->ScreenRect().y;
  if (const engine::RectTransform* b = bottomBar.get()) bottom = b->ScreenRect().max().y;
  const float m = margin * k;
  // Width and height stay at least 1 pixel even when the bars and margins leave no room, so
  // FitFigure gets a positive scale.
  return {m, bottom + m, std::max(1.0f, screen.x - 2 * m), std::max(1.0f, top - bottom - 2 * m)};
}

void BoardLayout::Apply() {
  engine::Camera* cam = camera.get();
  if (!cam) return;
  // Taken once, at the first layout that has a camera, so later movement of the camera does not
  // shift what the figure is fitted around.
  if (!restTaken_) rest_ = cam->transform()->position().xy(), restTaken_ = true;
  OneLineManager* m = OneLineManager::inst.get();
  OneLineLevel* figure = m ? m->level.get() : nullptr;
  const Vector2 screen = app()->screenSize();
  // The figure's own camera size is used rather than the camera's current one, so a zoom in
  // progress does not cause a new layout while a figure is present.
  const float size = figure ? figure->cameraSize : cam->orthographicSize;
  const Rect bounds = figure ? FigureBounds(*figure) : Rect{};
  if (screen == screen_ && figure_ == engine::Ref<OneLineLevel>(figure) && size == cameraSize_ && bounds == bounds_)
    return;
  screen_ = screen, figure_ = figure, cameraSize_ = size, bounds_ = bounds;

  const float k = canvas ? canvas->scaleFactor() : 1;
  board_ = Board(k);
  const Fit fit = FitFigure(screen, board_, bounds, size, rest_);
  // The ratio of the scale the camera size alone would give to the fitted scale. At 1080 x 2400
  // and size 10 that is 120 / 96 = 1.25, so a quarter more is shown.
  cam->viewScale = screen.y / (2 * (size > 0 ? size : 10) * fit.pixelsPerUnit);
  cam->viewCentre = fit.viewCentre;
  PlaceBillboard(k, fit.pixelsPerUnit);
  PlaceMarks(figure);
}

void BoardLayout::PlaceBillboard(float k, float ppu) {
  engine::Transform* t = billboard.get();
  engine::Camera* cam = camera.get();
  // Written as a negated comparison so that a NaN height is refused too; the height is a divisor
  // below.
  if (!t || !cam || !(billboardSize.y > 0)) return;
  // Between the banner strip and the bottom controls, as large as it was authored when there is room.
  const float low = bannerStrip * k, high = bottomBar ? bottomBar->ScreenRect().y : low + billboardSize.y * ppu;
  const float room = std::max(0.0f, high - low - 8 * k);
  const float height = std::min(billboardSize.y, room / ppu);
  // The width shrinks in step with the height: 4.4 x 1.3 with room for 0.65 becomes 2.2 x 0.65.
  const Vector2 size{billboardSize.x * height / billboardSize.y, height};
  Vector3 at = cam->ScreenToWorldPoint({app()->screenSize().x / 2, (low + high) / 2, 0});
  // Placed from the camera at rest, so a shake in progress does not move it for good.
  const Vector3 c = cam->transform()->position();
  t->SetPosition({at.x - c.x + rest_.x, at.y - c.y + rest_.y, 0});
  if (auto* sprite = t->gameObject()->GetComponent<engine::SpriteRenderer>()) sprite->size = size;
  if (auto* placement = t->gameObject()->GetComponent<sdk::PlacementImage>()) placement->size = size;
}

void BoardLayout::PlaceMarks(const OneLineLevel* figure) {
  engine::Camera* cam = camera.get();
  if (!cam) return;
  const std::vector<Vector3> circles = figure ? CornerCircles(*figure, *cam) : std::vector<Vector3>{};
  const float k = canvas ? canvas->scaleFactor() : 1;
  for (const auto& ref : marks) {
    engine::RectTransform* rt = ref.get();
    // The position is divided by the scale below, so a scale of 0 must not get that far.
    if (!rt || k <= 0) continue;
    const Vector2 size = rt->sizeDelta * k;
    // As near the board's top middle as no corner is.
    const Vector2 top{board_.x + board_.width / 2, board_.y + board_.height - size.y / 2};
    // A mark with no free spot keeps its present centre.
    const Vector2 spot = FreeSpot(board_, size, circles, top, rt->ScreenRect().center());
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->SetAnchoredPosition(spot / k);
  }
}

}  // namespace game
