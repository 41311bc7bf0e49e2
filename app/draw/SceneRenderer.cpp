/*
 * Turns one frame of an engine app into shapes on a DrawContext, back to front: background, back
 * canvases, world, debug lines, front canvases. Render builds the mapping from screen to output
 * and hands it to each pass; the world pass also derives a camera mapping that the debug lines
 * read afterwards, so their order matters. Lines, sprites and images are hashed by what their
 * drawing reads and go through a store of recorded shapes, so an unchanged one is replayed instead
 * of rebuilt. Other drawings are added afresh each frame. Whatever a frame did not use is dropped
 * from the store at its end.
 */
#include "app/draw/SceneRenderer.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "app/draw/LineDrawer.hpp"
#include "app/draw/Painter.hpp"
#include "app/draw/Palette.hpp"
#include "app/draw/SpriteLibrary.hpp"
#include "engine/DebugLines.hpp"
#include "engine/EventSystem.hpp"
#include "engine/GameObject.hpp"
#include "engine/ShapeOutline.hpp"
#include "engine/Transform.hpp"

namespace oneline {
using engine::Color;
using engine::Vector2;

// The app's screen (engine pixels, origin lower left) placed on the output (pixels, origin top left).
struct SceneRenderer::Frame {
  float x = 0, y = 0, w = 1, h = 1;  // viewport in output pixels
  float screenW = 1, screenH = 1;
  float sx = 1, sy = 1;  // output pixels per screen pixel

  // Flips y, since the result's y is its top edge measured downward. With screenH 100, sy 2 and a
  // rectangle at y 10 of height 20, the top lands at (100 - 10 - 20) * 2 = 140 below the
  // viewport's top, and the height is 40.
  FloatRect ToOutput(const engine::Rect& r) const {
    return {x + r.x * sx, y + (screenH - r.y - r.height) * sy, r.width * sx, r.height * sy};
  }
};

namespace {

// The largest int, so the ascending sort in DrawWorld puts particles after every lower sorting
// order.
constexpr int kParticleOrder = INT_MAX;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Rotating the rectangle about its pivot moves its centre; the result is the centre, in output pixels.
Vector2 RotatedCentre(const FloatRect& r, Vector2 pivot, float angle) {
  Vector2 centre{r.x + r.w / 2, r.y + r.h / 2};
  if (angle == 0) return centre;
  // The pivot is a fraction of the rectangle with y up, while r has y down, hence 1 - pivot.y.
  Vector2 p{r.x + pivot.x * r.w, r.y + (1 - pivot.y) * r.h};
  Vector2 d = centre - p;
  float c = std::cos(angle * engine::math::Deg2Rad), s = std::sin(angle * engine::math::Deg2Rad);
  // A positive angle turns counterclockwise as seen on the output: at 90 degrees an offset of (10,
  // 0) becomes (0, -10), which is upward there.
  return p + Vector2{d.x * c + d.y * s, -d.x * s + d.y * c};
}

}  // namespace

SceneRenderer::SceneRenderer(PixelsOut& out, FontsIn* fonts, int threads)
    : ctx_(std::make_unique<DrawContext>(out, threads)), text_(std::make_unique<TextCache>(fonts)) {}

SceneRenderer::~SceneRenderer() = default;

IntRect SceneRenderer::LetterboxViewport(int outputWidth, int outputHeight, float aspect) {
  engine::PixelRect v = engine::Host::Letterbox(outputWidth, outputHeight, aspect);
  return {v.x, v.y, v.width, v.height};
}

void SceneRenderer::Render(engine::App& app) {
  Frame f;
  int outW = ctx_->width(), outH = ctx_->height();
  IntRect vp = viewport_.value_or(IntRect{0, 0, outW, outH});
  // A viewport without width or height counts as one pixel, so the scales below stay above zero.
  f.x = float(vp.x), f.y = float(vp.y), f.w = float(std::max(1, vp.w)), f.h = float(std::max(1, vp.h));
  Vector2 screen = app.screenSize();
  // These two are divisors just below; the lower bound of 1 keeps an empty screen from dividing by
  // zero.
  f.screenW = std::max(1.0f, screen.x);
  f.screenH = std::max(1.0f, screen.y);
  f.sx = f.w / f.screenW;
  f.sy = f.h / f.screenH;

  ctx_->BeginFrame();
  // The clip must be off here so that the letterbox colour can reach the whole output; the
  // viewport clip is set only after that clear.
  ctx_->SetClip(std::nullopt);
  bool letterboxed = vp.x > 0 || vp.y > 0 || vp.w < outW || vp.h < outH;
  if (letterboxed) {
    ctx_->Clear(palette::letterbox);
    ctx_->SetClip(vp);
  }
  DrawBackground(app, f);
  DrawUi(app, f, true);
  // Sets lastView_, which DrawDebugLines needs, so this call has to come first.
  DrawWorld(app, f);
  DrawDebugLines(app);
  DrawUi(app, f, false);
  ctx_->SetClip(std::nullopt);
  ctx_->EndFrame();
  text_->EndFrame();
  // Entries used in this frame carry the current frames_ value, from a replay or from a new
  // recording. The sweep must run before the counter goes up, or it would drop all of them.
  std::erase_if(kept_, [&](const auto& entry) { return entry.second.frame != frames_; });
  ++frames_;
}

// On a hit the recorded shapes are replayed and draw is not called, so anything draw reads must be
// part of the key or a stale picture stays. A second call with the same key in one frame replays
// the first call's shapes.
void SceneRenderer::Kept(uint64_t key, const std::function<void()>& draw) {
  if (auto it = kept_.find(key); it != kept_.end()) {
    ctx_->Replay(it->second.shapes);
    it->second.frame = frames_;
    return;
  }
  // Marks where the new shapes begin, so that Capture takes just those added by draw.
  DrawContext::Position from = ctx_->Here();
  draw();
  KeptShapes k;
  k.frame = frames_;
  // When Capture reports failure the shapes are still drawn for this frame but not stored, and the
  // next frame calls draw again.
  if (ctx_->Capture(from, k.shapes)) kept_.emplace(key, std::move(k));
}

namespace {
void AddColor(Hasher& h, const Color& c) { h.Add(c.r, c.g).Add(c.b, c.a); }
void AddClip(Hasher& h, const std::optional<IntRect>& clip) {
  // Each coordinate goes through uint32_t first, so a negative one fills only its own 32 bits and
  // does not spill into its neighbour's half.
  if (clip)
    h.Add(uint64_t(uint32_t(clip->x)) | uint64_t(uint32_t(clip->y)) << 32)
        .Add(uint64_t(uint32_t(clip->w)) | uint64_t(uint32_t(clip->h)) << 32);
  else
    h.Add(~0ull);
}
}  // namespace

static const engine::Camera* MainCamera(engine::App& app) { return app.mainCamera(); }

void SceneRenderer::DrawBackground(engine::App& app, const Frame& f) {
  const engine::Camera* camera = MainCamera(app);
  // Without a camera nothing films the world: the background alone.
  Color bg = camera ? camera->backgroundColor : palette::background;
  // Forced opaque, whatever alpha the camera's colour has, so nothing from earlier shows through.
  bg.a = 1;
  // Clear is used only when the viewport covers the whole output; otherwise it would paint over
  // the letterbox bars. The rectangle is given by centre and half size with y up: a viewport at
  // (100, 0) of 400 x 800 becomes centre (300, -400), half size (200, 400).
  if (f.x == 0 && f.y == 0 && int(f.w) == ctx_->width() && int(f.h) == ctx_->height())
    ctx_->Clear(bg);
  else
    Painter(*ctx_, {0, 0}).FillRoundedRect({f.x + f.w / 2, -(f.y + f.h / 2)}, {f.w / 2, f.h / 2}, 0, bg);
}

void SceneRenderer::DrawWorld(engine::App& app, const Frame& f) {
  const engine::Camera* camera = MainCamera(app);
  // Reset before the early returns, so a frame without a usable camera leaves no old mapping for
  // the debug lines or for callers of lastView.
  lastView_.reset();
  if (!camera) return;
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(camera->orthographicSize > 0)) return;

  WorldView view;
  view.centre = camera->transform()->position().xy();
  // The camera's own view in screen pixels (y up), scaled to the output.
  view.pixelsPerUnit = camera->PixelsPerUnit() * f.sy;
  // This centre is in screen pixels with y up, so its y is flipped like a rectangle's in ToOutput.
  engine::Vector2 centre = camera->ViewCentre();
  view.screenCentre = {f.x + centre.x * f.sx, f.y + (f.screenH - centre.y) * f.sy};
  lastView_ = view;

  using Kind = engine::SceneRegistry::Kind;
  struct Item {
    int order;
    engine::SceneRegistry::Drawable drawable;
  };
  std::vector<Item> items;
  for (const auto& d : app.registry().Drawables()) {
    // Shapes have no sorting order read here and stay at 0, among the sprites and lines of order
    // 0.
    int order = 0;
    switch (d.kind) {
      case Kind::Sprite:
        order = static_cast<const engine::SpriteRenderer*>(d.component)->sortingOrder;
        break;
      case Kind::Line:
        order = static_cast<const engine::LineRenderer*>(d.component)->sortingOrder;
        break;
      case Kind::Particles:
        order = kParticleOrder;
        break;
      case Kind::Shape:
        break;
    }
    items.push_back({order, d});
  }
  // The sort must be stable: drawables of equal order keep the registry's sequence, so their
  // overlap does not change from frame to frame.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
  for (const Item& item : items) {
    engine::Component* c = item.drawable.component;
    switch (item.drawable.kind) {
      case Kind::Line:
        DrawLine(*static_cast<engine::LineRenderer*>(c), view);
        break;
      case Kind::Sprite:
        DrawSprite(*static_cast<engine::SpriteRenderer*>(c), view);
        break;
      case Kind::Particles:
        DrawParticles(*static_cast<engine::ParticleSystem*>(c), view);
        break;
      case Kind::Shape:
        DrawShape(*static_cast<engine::ShapeOutline*>(c), view);
        break;
    }
  }
}

void SceneRenderer::DrawLine(const engine::LineRenderer& line, const WorldView& view) {
  if (line.positionCount() < 2) return;
  std::vector<Vector2> pts;
  pts.reserve(line.positions().size());
  const engine::Transform* t = line.transform();
  // Points are local to the transform unless useWorldSpace is set. They are stored already mapped
  // to output pixels, so moving the camera changes the key below too.
  for (const engine::Vector3& p : line.positions())
    pts.push_back(view.ToPixels(line.useWorldSpace ? p.xy() : t->TransformPoint(p).xy()));
  const float startWidth = line.startWidth * view.pixelsPerUnit, endWidth = line.endWidth * view.pixelsPerUnit;
  const std::string_view material = line.plain ? std::string_view("plain") : std::string_view(line.material.name);
  // Lines, sprites and images share one store; each kind starts its hash from a different number
  // to keep their keys apart.
  Hasher key(8);
  key.Add(HashBytes(pts.data(), pts.size() * sizeof(Vector2))).Add(startWidth, endWidth);
  key.Add(HashBytes(material.data(), material.size()));
  for (const auto& k : line.colorGradient.colorKeys()) AddColor(key.Add(k.time, 0.0f), k.color);
  for (const auto& k : line.colorGradient.alphaKeys()) key.Add(k.alpha, k.time);
  const bool cased = line.outlineColor.a > 0 && line.outlineWidth > 0;
  const float casing = cased ? 2 * line.outlineWidth * view.pixelsPerUnit : 0;
  AddColor(key.Add(casing, 0.0f), line.outlineColor);
  AddClip(key, ctx_->clip());
  // The casing goes first so that the line covers its middle, leaving a rim. Both are drawn in one
  // call and so are recorded under one key.
  Kept(key.Done(), [&] {
    if (cased) {
      const engine::Gradient outline(line.outlineColor);
      LineDrawer::Draw(*ctx_, LineLook{pts, startWidth + casing, endWidth + casing, outline, "plain"});
    }
    LineDrawer::Draw(*ctx_, LineLook{pts, startWidth, endWidth, line.colorGradient, material});
  });
}

void SceneRenderer::DrawSprite(const engine::SpriteRenderer& sprite, const WorldView& view) {
  if (sprite.sprite.empty() || sprite.color.a <= 0) return;
  const engine::Transform* t = sprite.transform();
  engine::Vector3 scale = t->lossyScale();
  // Negative scales count by their magnitude, so a mirrored transform still gives a positive size.
  Vector2 size{std::fabs(sprite.size.x * scale.x) * view.pixelsPerUnit,
               std::fabs(sprite.size.y * scale.y) * view.pixelsPerUnit};
  if (size.x < 0.5f || size.y < 0.5f) return;
  Vector2 at = view.ToPixels(t->position().xy());
  float angle = t->eulerAngles().z;
  Hasher key(6);
  key.Add(HashBytes(sprite.sprite.name.data(), sprite.sprite.name.size())).Add(at.x, at.y).Add(size.x, size.y);
  key.Add(angle, 0.0f);
  AddColor(key, sprite.color);
  AddClip(key, ctx_->clip());
  // Kept runs the lambda before it returns, or not at all, so capturing locals by reference holds.
  Kept(key.Done(), [&] {
    Painter painter(*ctx_, at, angle);
    SpriteLibrary::Paint(painter, sprite.sprite.name, size, sprite.color, -1, text_.get());
  });
}

void SceneRenderer::DrawShape(const engine::ShapeOutline& shape, const WorldView& view) {
  std::vector<engine::Vector3> world = shape.BuiltWorldPoints();
  if (world.size() < 2 || shape.color.a <= 0) return;
  std::vector<StrokePoint> pts;
  pts.reserve(world.size());
  // Stroke points take half the width: an edgeWidth of 0.1 at 100 pixels per unit gives 5.
  float halfWidth = shape.edgeWidth * view.pixelsPerUnit / 2;
  for (const auto& p : world) pts.push_back({view.ToPixels(p.xy()), halfWidth, ToColor8(shape.color)});
  StrokeBuilder b;
  // An open-ended spline keeps its two ends; otherwise the last point is joined to the first.
  b.closed = !shape.spline().isOpenEnded;
  b.Append(*ctx_, pts);
}

void SceneRenderer::DrawDebugLines(const engine::App& app) {
  // Without a camera view there is no mapping for world positions. With one, the half width below
  // is 2 pixels at 50 pixels per unit, and at 10 it would be 0.4 but is held at 1.
  if (!lastView_) return;
  const WorldView& view = *lastView_;
  // A hairline that stays visible when the view is small.
  float halfWidth = std::max(1.0f, 0.04f * view.pixelsPerUnit);
  StrokeBuilder b;
  for (const auto& line : app.debugLines().lines()) {
    if (line.color.a <= 0) continue;
    Color8 c = ToColor8(line.color);
    StrokePoint pts[] = {{view.ToPixels(line.from.xy()), halfWidth, c}, {view.ToPixels(line.to.xy()), halfWidth, c}};
    b.Append(*ctx_, pts);
  }
}

void SceneRenderer::DrawParticles(const engine::ParticleSystem& ps, const WorldView& view) {
  bool pieces = !ps.palette.empty();  // confetti: turning paper strips; otherwise soft round sparks
  for (const auto& p : ps.particles()) {
    // The share of the lifetime used up, 0 to 1. A lifetime of zero or less counts as used up,
    // which fades the particle out entirely.
    float life = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1;
    // Full strength for the first 60 percent, then linear to nothing: at life 0.8 the factor is
    // 0.5.
    float fade = life < 0.6f ? 1.0f : 1.0f - (life - 0.6f) / 0.4f;
    Color c = p.color;
    c.a *= fade;
    if (c.a <= 0.004f) continue;
    float size = p.size * view.pixelsPerUnit;
    if (size < 0.5f) continue;
    Vector2 at = view.ToPixels(p.position);
    if (pieces) {
      Painter painter(*ctx_, at, p.rotation);
      // The strip turning about its long axis shows a varying width.
      float turn = 0.35f + 0.65f * std::fabs(std::cos((p.rotation * 1.7f) * engine::math::Deg2Rad));
      // The turn factor runs from 0.35 to 1, and these are half extents: a piece of size 20 is 20
      // long and between 4.2 and 12 wide.
      painter.FillRoundedRect({0, 0}, {size / 2, size * 0.3f * turn}, size * 0.06f, c);
    } else {
      // Sparks shrink steadily to half their size by the end of their life.
      float shrink = 1.0f - 0.5f * life;
      // This painter sits at the output's origin and has y up, so the output position needs its y
      // negated.
      Painter(*ctx_, {0, 0}).FillCircle({at.x, -at.y}, size / 2 * shrink, c);
    }
  }
}

// Canvases ordered below 0 (the background picture) are drawn behind the world.
static bool OnBackCanvas(const engine::Graphic& g) {
  // Walks up from the graphic itself, and the nearest canvas decides, even if one further up has
  // another order.
  for (const engine::Transform* t = g.transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<engine::Canvas>()) return c->sortingOrder < 0;
  // A graphic under no canvas counts as front and is drawn over the world.
  return false;
}

// Render calls this twice with opposite flags, so a visible graphic lands in one of the two passes
// and keeps the event system's order within it. Graphics without a RectTransform, or that are
// neither image nor text, draw nothing.
void SceneRenderer::DrawUi(engine::App& app, const Frame& f, bool behindWorld) {
  for (engine::Graphic* g : app.eventSystem().DrawOrder()) {
    if (g->color.a <= 0) continue;
    if (OnBackCanvas(*g) != behindWorld) continue;
    const engine::RectTransform* rt = g->gameObject()->GetComponent<engine::RectTransform>();
    if (!rt) continue;
    if (auto* image = dynamic_cast<const engine::Image*>(g))
      DrawImage(*image, *rt, f);
    else if (auto* text = dynamic_cast<const engine::Text*>(g))
      DrawText(*text, *rt, f);
  }
}

void SceneRenderer::DrawImage(const engine::Image& image, const engine::RectTransform& rt, const Frame& f) {
  FloatRect r = f.ToOutput(rt.ScreenRect());
  if (r.w < 0.5f || r.h < 0.5f) return;
  float angle = image.transform()->eulerAngles().z;
  float fill = Clamp01(image.fillAmount);
  if (fill <= 0) return;
  // Negative radii become square corners; others scale with the canvas and the output: 8 at a
  // ScreenScale of 1.5 and an sy of 2 gives 24 pixels.
  float radius = std::max(0.0f, image.cornerRadius) * rt.ScreenScale() * f.sy;

  Vector2 size{r.w, r.h};
  if (image.preserveAspect && image.sprite.pixelSize.x > 0 && image.sprite.pixelSize.y > 0) {
    float aspect = image.sprite.pixelSize.x / image.sprite.pixelSize.y;
    // Shrinks the side that is too long, so the picture fits inside the box: a square sprite in a
    // 200 x 100 box is drawn 100 x 100, about the same centre.
    if (size.x / size.y > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
  }
  const Vector2 centre = RotatedCentre(r, rt.pivot, angle);
  Hasher key(7);
  key.Add(HashBytes(image.sprite.name.data(), image.sprite.name.size())).Add(r.x, r.y).Add(r.w, r.h);
  // preserveAspect itself is not hashed, since it acts only through the resulting size.
  key.Add(centre.x, centre.y).Add(angle, fill).Add(radius, float(int(image.fillMethod))).Add(size.x, size.y);
  key.Add(uint64_t(image.sprite.empty()));
  AddColor(key, image.color);
  AddClip(key, ctx_->clip());
  Kept(key.Done(), [&] { PaintImage(image, r, centre, angle, fill, radius, size); });
}

void SceneRenderer::PaintImage(const engine::Image& image, const FloatRect& r, Vector2 centre, float angle, float fill,
                               float radius, Vector2 size) {
  Painter painter(*ctx_, centre, angle);

  // Partial fills other than the radial one are made by narrowing the clip and then painting the
  // full picture, so the picture is cut off and not squeezed.
  bool clipped = fill < 1 && image.fillMethod != engine::Image::FillMethod::Radial360;
  std::optional<IntRect> previous = ctx_->clip();
  if (clipped) {
    IntRect clip;
    if (image.fillMethod == engine::Image::FillMethod::Horizontal) {
      // Keeps the left part: x 10, width 200 and fill 0.25 leave columns 10 to 60. The spare
      // pixels above and below keep rounding from trimming those edges.
      clip = {int(std::floor(r.x)), int(std::floor(r.y)) - 2, int(std::lround(r.w * fill)), int(std::ceil(r.h)) + 4};
    } else {
      int hh = int(std::lround(r.h * fill));
      // Keeps the lower part, measured up from the bottom edge: y 100, height 80 and fill 0.25
      // give hh 20 and a clip from 160 to 180.
      clip = {int(std::floor(r.x)) - 2, int(std::lround(r.y + r.h)) - hh, int(std::ceil(r.w)) + 4, hh};
    }
    // Stays within the clip already set, so a filling image cannot reach into the letterbox bars.
    if (previous) Intersect(clip, *previous, clip);
    // Returns before the clip is changed, so there is nothing to restore on this path.
    if (clip.w <= 0 || clip.h <= 0) return;
    ctx_->SetClip(clip);
  }
  // Draws a pie in the image's colour in place of the sprite. A fill of 0.25 spans 0 to 90
  // degrees, the upper right quarter.
  if (fill < 1 && image.fillMethod == engine::Image::FillMethod::Radial360) {
    // Filled clockwise from the top, as a clock hand sweeps.
    painter.FillPie({0, 0}, std::min(size.x, size.y) / 2, 90 - 360 * fill, 90, image.color);
  } else if (image.sprite.empty()) {
    painter.FillRoundedRect({0, 0}, size / 2, radius, image.color);
  } else {
    SpriteLibrary::Paint(painter, image.sprite.name, size, image.color, radius > 0 ? radius : -1, text_.get());
  }
  // Later drawings rely on the viewport clip, both for their bounds and for their keys.
  if (clipped) ctx_->SetClip(previous);
}

void SceneRenderer::DrawText(const engine::Text& text, const engine::RectTransform& rt, const Frame& f) {
  if (text.text.empty()) return;
  FloatRect r = f.ToOutput(rt.ScreenRect());
  int px = int(std::lround(text.fontSize * rt.ScreenScale() * f.sy));
  if (px < 2 || r.w < 1) return;
  TextAlign align = text.alignment == engine::Text::Align::Left    ? TextAlign::Left
                    : text.alignment == engine::Text::Align::Right ? TextAlign::Right
                                                                   : TextAlign::Center;
  // Zero means a single unwrapped line. Text with a line break, or wider than its box by more than
  // half a pixel, is laid out to the box width instead: in a box of 120.4, a measured width of 121
  // wraps at 120.
  int wrap = 0;
  if (text.text.find('\n') != std::string::npos || text_->Measure(text.text, px, text.bold).x > r.w + 0.5f)
    wrap = std::max(1, int(r.w));
  const TextCache::Entry* e = text_->Get(text.text, px, text.bold, wrap, align);
  // No entry, no drawing; the text is skipped.
  if (!e) return;
  float w = float(e->width), h = float(e->height);
  float x = align == TextAlign::Left ? r.x : align == TextAlign::Right ? r.x + r.w - w : r.x + (r.w - w) / 2;
  float y = r.y + (r.h - h) / 2;
  // Rounded to whole pixels so that unturned text maps pixel for pixel and stays sharp.
  FloatRect dst{std::round(x), std::round(y), w, h};
  float angle = text.transform()->eulerAngles().z;
  // The pivot is given relative to the text's own top left corner, not the box's, so the text
  // turns about the same point as its box. The angle is negated in the call below because y runs
  // downward on the output.
  FloatPoint pivot{r.x + rt.pivot.x * r.w - dst.x, r.y + (1 - rt.pivot.y) * r.h - dst.y};
  ctx_->DrawTinted(e->mask, dst, ToColor8(text.color), -angle, pivot, e->key);
}

}  // namespace oneline
