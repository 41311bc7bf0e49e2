/*
 * Paints named pictures with vector shapes instead of image files, each inside a box centred on
 * the origin with y pointing up. Paint gathers the painter, size, colour, corner radius and text
 * cache into an Art and hands it to the function a shared table holds for the name; a name outside
 * the table is tried as a stroke sample, then drawn as a plain rounded box. The painting functions
 * lean on a few helpers for tiles, shadows, words and sticks, and they layer shapes from back to
 * front, so the order of their calls is part of the picture. The painter's feather and tint are
 * shared state: a function that changes the feather puts it back before drawing on, and Paint
 * restores both at the end.
 */
#include "app/draw/SpriteLibrary.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "app/draw/LineDrawer.hpp"
#include "app/draw/Palette.hpp"
#include "app/draw/TextCache.hpp"
#include "engine/StrokeSample.hpp"

namespace oneline {
using engine::Color;
using engine::Vector2;
namespace math = engine::math;

namespace {

// What a picture is painted with: the painter, the box, the image's colour and rounding.
struct Art {
  Painter& p;
  Vector2 size;
  Color color;
  float radius;
  // May be null, in which case Word draws nothing and the rest of the picture is still painted.
  TextCache* text;

  // Sizes are mostly fractions of the shorter side, so a symbol keeps its proportions in a box
  // that is not square.
  float S() const { return std::min(size.x, size.y); }
  Vector2 half() const { return size / 2; }
  // A negative radius means "the picture's own choice"; zero is a real value and gives square
  // corners. The result is not limited to the box, so callers that need it cap it at the smaller
  // half side.
  float R(float fallback) const { return radius >= 0 ? radius : fallback; }
};

using PaintFn = std::function<void(Art&)>;

// Takes 0xRRGGBB and maps each byte to 0..1: 0xC9CEDA becomes 201/255, 206/255 and 218/255, about
// 0.79, 0.81 and 0.85.
Color Rgb(uint32_t hex, float a = 1) {
  return {float((hex >> 16) & 255) / 255.0f, float((hex >> 8) & 255) / 255.0f, float(hex & 255) / 255.0f, a};
}
// A designed colour tinted by the image's colour.
Color Mul(Color a, Color t) { return {a.r * t.r, a.g * t.g, a.b * t.b, a.a * t.a}; }
// Multiplies the alpha rather than replacing it, so a colour that is already half faded stays so:
// 0.5 with a factor of 0.35 gives 0.175, and a factor of 1 changes nothing.
Color Alpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }
// Moves each channel the fraction t of its way to white: 0.2 with t = 0.25 becomes 0.2 + 0.8 *
// 0.25 = 0.4. Darker does the same towards black; both keep the alpha.
Color Lighter(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Color Darker(Color c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }
// The weights add up to 1, so white gives 1 and black 0. They are applied to the stored channel
// values without converting them to linear light, and the alpha is ignored.
float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Angles run counter-clockwise from the right, as y points up: Polar(90, r) is the top of the
// circle.
Vector2 Polar(float degrees, float r) {
  return {std::cos(degrees * math::Deg2Rad) * r, std::sin(degrees * math::Deg2Rad) * r};
}

// Shape tables are written in units of k around the origin; the offset is added after scaling and
// is therefore in box units.
std::vector<Vector2> Scaled(std::initializer_list<Vector2> pts, float k, Vector2 offset = {}) {
  std::vector<Vector2> out;
  for (Vector2 p : pts) out.push_back(offset + p * k);
  return out;
}

std::vector<Vector2> Mirrored(std::initializer_list<Vector2> rightHalf, float k) {
  // Points from the top centre down the right side; the left side mirrors them back up.
  std::vector<Vector2> out;
  // The right half is taken as given, then walked backwards with x negated, so the outline goes
  // round once without crossing itself.
  for (Vector2 p : rightHalf) out.push_back(p * k);
  std::vector<Vector2> right(rightHalf);
  // Points on the axis are skipped because they would be their own mirror image and appear twice.
  // Privacy's six points, two of them on the axis, give an outline of ten.
  for (auto it = right.rbegin(); it != right.rend(); ++it)
    if (it->x != 0) out.push_back(Vector2{-it->x, it->y} * k);
  return out;
}

// The four corners are turned in outline order about the centre, so the result can be filled
// directly. With half (2, 1) and 90 degrees, the corner (2, -1) lands at (1, 2) from the centre.
std::vector<Vector2> TurnedRect(Vector2 centre, Vector2 half, float degrees) {
  std::vector<Vector2> out;
  float c = std::cos(degrees * math::Deg2Rad), s = std::sin(degrees * math::Deg2Rad);
  for (Vector2 q :
       {Vector2{-half.x, -half.y}, Vector2{half.x, -half.y}, Vector2{half.x, half.y}, Vector2{-half.x, half.y}})
    out.push_back(centre + Vector2{q.x * c - q.y * s, q.x * s + q.y * c});
  return out;
}

// A small deterministic generator for scattered decoration.
struct Scatter {
  // Each picture starts from its own constant seed, so the decoration falls in the same places on
  // every repaint and does not flicker.
  uint32_t state;
  float Next() {
    // The multiplication is meant to wrap: unsigned overflow is defined as arithmetic modulo 2^32,
    // so the sequence is the same on every platform.
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, which keeps the result in 0 <= x < 1. Converting all
    // 32 bits could round up to 1 and push an index made from it out of range.
    return float(state >> 8) / float(1u << 24);
  }
  // Each call advances the state once, so adding, removing or reordering calls shifts every later
  // value and changes the whole picture.
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

// A blurred rounded rectangle; it reaches spread / 2 beyond `half` (callers keep that inside the box).
// The shape casting it lies `drop` higher; when that shape is opaque it hides the shadow's middle,
// which is then left out: the frame's biggest fills are these shadows.
void SoftShadow(Art& a, Vector2 centre, Vector2 half, float radius, float spread, float alpha, float drop) {
  // The blur is the painter's feather, widened for this one fill. It has to go back to the old
  // value before returning, or the shape drawn on top would come out blurred as well.
  float f = a.p.feather();
  a.p.SetFeather(spread);
  // The width of the ring that is still painted: half the blur, plus the drop by which the shadow
  // shows below its shape, plus 2 spare. A spread of 6 and a drop of 3 give 8. A translucent shape
  // lets its shadow show through, so there the value is 0 and the middle is not left out.
  float rim = a.color.a >= 1 ? spread / 2 + drop + 2 : 0;
  a.p.FillRoundedRect(centre, half, radius, Shade::Solid(Alpha(palette::shadow, alpha * a.color.a * 6.0f)), rim);
  a.p.SetFeather(f);
}

// Draws the word centred on a point. The size is rounded to a whole number of pixels and is at
// least 2, and when the cache returns no entry the word is simply left out.
void Word(Art& a, const std::string& word, Vector2 centre, float pixelSize, Color color, bool shadow = true) {
  if (!a.text) return;
  const TextCache::Entry* e = a.text->Get(word, std::max(2, int(std::lround(pixelSize))), true);
  if (!e) return;
  auto draw = [&](Vector2 at, Color c) {
    // The top left corner is rounded to whole output pixels and the mask keeps its own width and
    // height, so upright text stays sharp. The angle is negated because the output's y axis points
    // down while the picture's points up.
    Vector2 out = a.p.ToOutput(at);
    FloatRect dst{std::round(out.x - float(e->width) / 2), std::round(out.y - float(e->height) / 2), float(e->width),
                  float(e->height)};
    a.p.context().DrawTinted(e->mask, dst, ToColor8(c), -a.p.angle(), {float(e->width) / 2, float(e->height) / 2},
                             e->key);
  };
  // The shadow goes first, lower by 6% of the text size, and its strength follows the word's alpha
  // so that both fade together.
  if (shadow) draw(centre + Vector2{0, -pixelSize * 0.06f}, Alpha(palette::ink, 0.35f * color.a));
  draw(centre, color);
}

// --- Tiles with a symbol -------------------------------------------------------------------------

// The rounded tile under an icon; returns the symbol's colour and unit (the symbol spans +-1 units).
std::pair<Color, float> Tile(Art& a, bool round = false) {
  // Call this before drawing the symbol, as it paints the background the symbol lies on. The
  // shadow reaches down 0.44 + 0.025 + 0.03 = 0.495 of S, just inside the box's half of 0.5.
  float S = a.S();
  // The tile and its shadow stay inside the box, so neighbouring controls never overlap.
  Vector2 half{S * 0.44f, S * 0.44f};
  float r = round ? half.x : std::min(a.R(S * 0.26f), half.x);
  SoftShadow(a, {0, -S * 0.025f}, half, r, S * 0.06f, 0.12f, S * 0.025f);
  a.p.FillRoundedRect({0, 0}, half, r, a.color);
  // The contrast colour is chosen from the tile's colour alone, so the image's alpha is copied
  // over afterwards; without that the symbol would stay opaque while its tile fades.
  Color symbol = SpriteLibrary::SymbolColor(a.color);
  symbol.a = a.color.a;
  return {symbol, S * 0.27f};
}

void Bulb(Art& a) {
  auto [c, g] = Tile(a);
  Painter& p = a.p;
  p.FillCircle(Vector2{0, 0.28f} * g, 0.62f * g, c);
  p.FillPolygon(Scaled({{-0.38f, -0.12f}, {0.38f, -0.12f}, {0.28f, -0.48f}, {-0.28f, -0.48f}}, g), c);
  p.FillRoundedRect(Vector2{0, -0.62f} * g, Vector2{0.3f, 0.075f} * g, 0.07f * g, c);
  p.FillRoundedRect(Vector2{0, -0.82f} * g, Vector2{0.2f, 0.075f} * g, 0.07f * g, c);
  // Stroked in the tile's colour over the filled bulb, so the highlight looks like a gap. Other
  // icons cut their details the same way, which works only while the tile below has this one flat
  // colour.
  p.StrokeArc(Vector2{0, 0.28f} * g, 0.38f * g, 0.11f * g, 105, 165, a.color);
}

void Skip(Art& a) {
  auto [c, g] = Tile(a);
  Painter& p = a.p;
  for (float x0 : {-0.98f, -0.18f}) {
    std::vector<Vector2> tri = Scaled({{x0, 0.6f}, {x0, -0.6f}, {x0 + 0.8f, 0}}, g);
    p.FillPolygon(tri, c);
    // The closed outline makes each triangle larger by half the stroke, 0.06 units, on every side.
    // The first tip, at -0.98 + 0.8 = -0.18, is where the second triangle begins.
    p.StrokePolyline(tri, 0.12f * g, c, true);
  }
  p.FillRoundedRect(Vector2{0.84f, 0} * g, Vector2{0.11f, 0.66f} * g, 0.08f * g, c);
}

void Replay(Art& a) {
  auto [c, g] = Tile(a);
  Painter& p = a.p;
  float r = 0.6f * g, a0 = 125, a1 = 400;
  // The arc ends at 388 degrees and the arrowhead's base sits at 386, so the two overlap by 2
  // degrees and no seam shows between them.
  p.StrokeArc({0, 0}, r, 0.22f * g, a0, a1 - 12, c, false);
  // The radial direction spreads the base across the stroke, and the tangent, 90 degrees further
  // on, points the head the way the arc runs.
  Vector2 base = Polar(a1 - 14, r), radial = Polar(a1 - 14, 1), tangent = Polar(a1 - 14 + 90, 1);
  p.FillTriangle(base + radial * (0.34f * g), base - radial * (0.34f * g), base + tangent * (0.42f * g), c);
}

void Gear(Art& a, Color c, float g) {
  Painter& p = a.p;
  p.FillRing({0, 0}, 0.66f * g, 0.27f * g, c);
  for (int k = 0; k < 8; ++k) {
    float deg = float(k) * 45;
    // A tooth is centred at 0.72 and reaches 0.17 each way along the radius, so it spans 0.55 to
    // 0.89 and its root is sunk in the ring, whose outer edge is at 0.66.
    std::vector<Vector2> tooth = TurnedRect(Polar(deg, 0.72f * g), Vector2{0.17f, 0.15f} * g, deg);
    p.FillPolygon(tooth, c);
  }
}

void Settings(Art& a) {
  auto [c, g] = Tile(a);
  Gear(a, c, g);
}

// The caller passes the colour behind the bag as `hole`, as the two holes are painted on and not
// cut out. The handle comes first: its ends, near y = 0.27, disappear under the body, whose top
// edge is at 0.30.
void BagSymbol(Art& a, Color c, float g, Color hole) {
  Painter& p = a.p;
  p.StrokeArc(Vector2{0, 0.3f} * g, 0.36f * g, 0.15f * g, -5, 185, c, false);
  p.FillRoundedRect(Vector2{0, -0.26f} * g, Vector2{0.72f, 0.56f} * g, 0.16f * g, c);
  p.FillCircle(Vector2{-0.36f, 0.08f} * g, 0.075f * g, hole);
  p.FillCircle(Vector2{0.36f, 0.08f} * g, 0.075f * g, hole);
}

void Shop(Art& a) {
  auto [c, g] = Tile(a);
  BagSymbol(a, c, g, a.color);
}

// The width is given in units of g like the coordinates, so the cross keeps its weight when
// CrossMark draws it at another scale than Close.
void CloseSymbol(Art& a, Color c, float g, float width) {
  a.p.StrokePolyline({Vector2{-0.55f, -0.55f} * g, Vector2{0.55f, 0.55f} * g}, width * g, c);
  a.p.StrokePolyline({Vector2{-0.55f, 0.55f} * g, Vector2{0.55f, -0.55f} * g}, width * g, c);
}

void Close(Art& a) {
  auto [c, g] = Tile(a);
  CloseSymbol(a, c, g, 0.24f);
}

void Music(Art& a) {
  auto [c, g] = Tile(a);
  Painter& p = a.p;
  p.FillEllipse(Vector2{-0.42f, -0.52f} * g, 0.28f * g, 0.2f * g, 25, c);
  p.FillEllipse(Vector2{0.5f, -0.36f} * g, 0.28f * g, 0.2f * g, 25, c);
  p.StrokePolyline({Vector2{-0.17f, -0.46f} * g, Vector2{-0.17f, 0.5f} * g}, 0.13f * g, c, false, false);
  p.StrokePolyline({Vector2{0.75f, -0.3f} * g, Vector2{0.75f, 0.66f} * g}, 0.13f * g, c, false, false);
  // The beam's ends match the outer sides of the stems: -0.17 - 0.065 = -0.235 and 0.75 + 0.065 =
  // 0.815, where 0.065 is half the stem width. Change the stems and the beam together.
  p.FillPolygon(Scaled({{-0.235f, 0.38f}, {0.815f, 0.54f}, {0.815f, 0.8f}, {-0.235f, 0.64f}}, g), c);
}

void Sound(Art& a) {
  auto [c, g] = Tile(a);
  Painter& p = a.p;
  p.FillRoundedRect(Vector2{-0.62f, 0} * g, Vector2{0.2f, 0.25f} * g, 0.06f * g, c);
  p.FillPolygon(Scaled({{-0.5f, 0.25f}, {-0.06f, 0.62f}, {-0.06f, -0.62f}, {-0.5f, -0.25f}}, g), c);
  p.StrokeArc(Vector2{-0.02f, 0} * g, 0.36f * g, 0.13f * g, -42, 42, c);
  p.StrokeArc(Vector2{-0.02f, 0} * g, 0.7f * g, 0.13f * g, -46, 46, c);
}

void Vibrate(Art& a) {
  auto [c, g] = Tile(a);
  Painter& p = a.p;
  p.StrokeRoundedRect({0, 0}, Vector2{0.3f, 0.56f} * g, 0.13f * g, 0.14f * g, c);
  p.StrokePolyline({Vector2{-0.08f, 0.36f} * g, Vector2{0.08f, 0.36f} * g}, 0.09f * g, c);
  for (float side : {-1.0f, 1.0f}) {
    std::vector<Vector2> zig;
    // Five points step down from 0.36 to -0.36 while x alternates between 0.58 and 0.74; `side`
    // mirrors the same zigzag to the left.
    for (int k = 0; k < 5; ++k) zig.push_back(Vector2{side * (k % 2 ? 0.74f : 0.58f), 0.36f - 0.18f * float(k)} * g);
    p.StrokePolyline(zig, 0.1f * g, c);
  }
}

// Colour-blind feedback: the two safe outcome colours, each with its shape.
void ColourSafe(Art& a) {
  auto [c, g] = Tile(a);
  Painter& p = a.p;
  // The left half is filled and the ring closes the circle round the empty right half. That is why
  // the tick on the left uses the tile's colour and the cross on the right the symbol's.
  p.FillPie({0, 0}, 0.9f * g, 90, 270, c);
  p.FillRing({0, 0}, 0.9f * g, 0.74f * g, c);
  p.StrokePolyline({Vector2{-0.62f, 0.02f} * g, Vector2{-0.38f, -0.24f} * g, Vector2{-0.12f, 0.3f} * g}, 0.12f * g,
                   a.color);
  p.StrokePolyline({Vector2{0.2f, 0.28f} * g, Vector2{0.56f, -0.28f} * g}, 0.12f * g, c);
  p.StrokePolyline({Vector2{0.56f, 0.28f} * g, Vector2{0.2f, -0.28f} * g}, 0.12f * g, c);
}

// Reduced motion: a wave flattened into a still line.
void Motion(Art& a) {
  auto [c, g] = Tile(a);
  std::vector<Vector2> wave;
  for (int k = 0; k <= 16; ++k) {
    float t = float(k) / 16;
    wave.push_back(Vector2{t * 1.6f - 0.8f, 0.35f + std::sin(t * 2 * math::PI) * 0.25f} * g);
  }
  a.p.StrokePolyline(wave, 0.16f * g, Alpha(c, 0.55f));
  a.p.StrokePolyline({Vector2{-0.8f, -0.4f} * g, Vector2{0.8f, -0.4f} * g}, 0.18f * g, c);
}

void Privacy(Art& a) {
  auto [c, g] = Tile(a);
  Painter& p = a.p;
  p.FillPolygon(Mirrored({{0, 0.84f}, {0.66f, 0.6f}, {0.66f, 0.08f}, {0.52f, -0.34f}, {0.28f, -0.62f}, {0, -0.82f}}, g),
                Vector2{0, 0.05f} * g, Shade::Solid(c));
  p.StrokePolyline({Vector2{-0.3f, 0.04f} * g, Vector2{-0.07f, -0.2f} * g, Vector2{0.34f, 0.26f} * g}, 0.15f * g,
                   a.color);
}

// A round badge in the image's colour with a lighter rim, its shadow inside the box.
void Disc(Art& a, float u) {
  // The shadow ends at 0.86 + 0.04 + 0.05 = 0.95 of u below the centre, so the badge fits a box of
  // half side u.
  SoftShadow(a, {0, -u * 0.04f}, {u * 0.86f, u * 0.86f}, u * 0.86f, u * 0.1f, 0.12f, u * 0.04f);
  a.p.FillCircle({0, 0}, u * 0.88f, a.color);
  a.p.FillRing({0, 0}, u * 0.88f, u * 0.78f, Lighter(a.color, 0.25f));
}

void Tick(Art& a) {
  float u = a.S() / 2;
  Disc(a, u);
  Color c = SpriteLibrary::SymbolColor(a.color);
  c.a = a.color.a;
  a.p.StrokePolyline({Vector2{-0.42f, 0.02f} * u, Vector2{-0.12f, -0.3f} * u, Vector2{0.46f, 0.32f} * u}, 0.2f * u, c);
}

void CrossMark(Art& a) {
  float u = a.S() / 2;
  Disc(a, u);
  Color c = SpriteLibrary::SymbolColor(a.color);
  c.a = a.color.a;
  CloseSymbol(a, c, u * 0.72f, 0.27f);
}

// --- Switches, panels, buttons, badges ----------------------------------------------------------

void Switch(Art& a, bool on) {
  // The height is limited by the width, so a tall box still gives a lying pill. A box of 100 x 60
  // has halves 50 and 30, which become 48 wide and min(30, 27.5) * 0.92 = 25.3 high.
  Vector2 half = a.half();
  half.y = std::min(half.y, half.x * 0.55f) * 0.92f;
  half.x *= 0.96f;
  float r = half.y;
  // Here the image's colour is a tint over designed colours, so white shows them unchanged. The
  // knob is tinted in the same way.
  Color track = Mul(on ? palette::success : Rgb(0xC9CEDA), a.color);
  a.p.FillRoundedRect({0, 0}, half, r, track);
  float knob = r * 0.8f;
  // One end radius in from the end, so the knob shares its centre with the pill's rounded end and
  // keeps an even gap of 0.2 r around it.
  float x = on ? half.x - r : -half.x + r;
  SoftShadow(a, {x, -knob * 0.12f}, {knob, knob}, knob, knob * 0.3f, 0.25f, knob * 0.12f);
  a.p.FillCircle({x, 0}, knob, Mul(Color::white(), a.color));
}

void Panel(Art& a) {
  float drop = a.S() * 0.012f, spread = a.S() * 0.04f;
  // The panel gives up exactly the room its shadow needs. With S = 100 the drop is 1.2 and the
  // spread 4, so a half height of 50 becomes 46.8, and the shadow ends at 46.8 + 1.2 + 2 = 50. The
  // drop, the spread and this margin must change together.
  Vector2 half = a.half() - Vector2{spread / 2, drop + spread / 2};
  float r = std::min(a.R(a.S() * 0.06f), std::min(half.x, half.y));
  SoftShadow(a, {0, -drop}, half, r, spread, 0.16f, drop);
  a.p.FillRoundedRect({0, 0}, half, r, a.color);
}

void ButtonArt(Art& a) {
  float drop = a.S() * 0.03f, spread = a.S() * 0.06f;
  Vector2 half = a.half() - Vector2{spread * 0.75f, drop + spread * 0.75f};
  float r = std::min(a.R(a.size.y * 0.3f), std::min(half.x, half.y));
  SoftShadow(a, {0, -drop}, half, r, spread, 0.12f, drop);
  // The first colour belongs to the lower y, so the button is 5% darker at the bottom and has the
  // image's plain colour at the top.
  a.p.FillRoundedRect({0, 0}, half, r, Shade::Vertical(Darker(a.color, 0.05f), a.color, -half.y, half.y));
}

// Scales one fixed outline about `centre`, from 0.64 k below it to 0.82 k above. The inner flame
// is drawn over the outer one, and callers pass the badge's colour for it so that it reads as an
// opening.
void Flame(Art& a, Vector2 centre, float k, Color outer, Color inner) {
  std::vector<Vector2> flame = Scaled({{0, 0.82f},
                                       {0.24f, 0.48f},
                                       {0.44f, 0.14f},
                                       {0.46f, -0.2f},
                                       {0.32f, -0.5f},
                                       {0, -0.64f},
                                       {-0.32f, -0.5f},
                                       {-0.46f, -0.2f},
                                       {-0.4f, 0.12f},
                                       {-0.22f, 0.3f},
                                       {-0.14f, 0.12f},
                                       {-0.06f, 0.42f}},
                                      k, centre);
  a.p.FillPolygon(flame, centre + Vector2{0, -0.15f} * k, Shade::Solid(outer));
  a.p.FillPolygon(
      Scaled({{0, 0.3f}, {0.2f, -0.08f}, {0.2f, -0.34f}, {0, -0.46f}, {-0.2f, -0.34f}, {-0.2f, -0.08f}}, k, centre),
      inner);
}

void HardBadge(Art& a) {
  Vector2 half = a.half() * 0.96f;
  // HardCard repeats this ratio to decide whether there is room for words, so the two tests have
  // to stay equal; otherwise it would write across the round badge.
  bool wide = a.size.x > a.size.y * 1.4f;
  if (!wide) {
    float u = a.S() / 2;
    Disc(a, u);
    Flame(a, {0, 0}, u * 0.6f, Alpha(Color::white(), a.color.a), a.color);
    return;
  }
  float drop = half.y * 0.05f, spread = half.y * 0.12f;
  half -= Vector2{spread / 2, drop + spread / 2};
  float r = std::min(a.R(half.y * 0.4f), half.y);
  SoftShadow(a, {0, -drop}, half, r, spread, 0.16f, drop);
  a.p.FillRoundedRect({0, 0}, half, r,
                      Shade::Vertical(Darker(a.color, 0.12f), Lighter(a.color, 0.08f), -half.y, half.y));
  // The rim lies inside the edge by the inset and its corner radius is smaller by the same amount,
  // which keeps the two outlines parallel round the corners.
  float inset = std::min(half.x, half.y) * 0.1f;
  a.p.StrokeRoundedRect({0, 0}, half - Vector2{inset, inset}, std::max(0.0f, r - inset), std::max(1.5f, inset * 0.3f),
                        Alpha(Color::white(), 0.35f * a.color.a));
}

// The hard-level card: the wide badge with its title and a flame each side, one picture so that
// a fade of the image fades the words with it.
void HardCard(Art& a) {
  HardBadge(a);
  if (a.size.x <= a.size.y * 1.4f) return;  // too narrow for the words: the badge alone
  float hh = a.size.y / 2;
  Color white = Alpha(Color::white(), a.color.a);
  // Each side keeps 1.3 hh for its flame, and the rest is divided by 7 to limit the text size. A
  // 400 x 100 card gives min(25, 270 / 7) = 25, a 200 x 100 card only 70 / 7 = 10. The early
  // return above guarantees a width over 2.8 hh, so the remainder is positive.
  Word(a, "HARD LEVEL", {0, -hh * 0.04f}, std::min(hh * 0.5f, (a.size.x - hh * 2.6f) / 7), white);
  float fx = a.size.x / 2 - hh * 0.6f;
  for (float side : {-1.0f, 1.0f}) Flame(a, {side * fx, 0}, hh * 0.44f, white, a.color);
}

void Placeholder(Art& a, const char* label) {
  Vector2 half = a.half();
  // A banner shape gets square corners by default and a label sized by a larger share of its
  // height; anything less wide gets slightly rounded corners and a smaller label.
  bool banner = a.size.x > a.size.y * 2.5f;
  float r = a.R(banner ? 0 : a.S() * 0.03f);
  a.p.FillRoundedRect({0, 0}, half, r, a.color);
  // A dashed border says "something goes here".
  Color line = Alpha(Darker(a.color, 0.28f), 1);
  float inset = std::max(3.0f, a.S() * 0.04f), dash = std::max(6.0f, a.S() * 0.08f);
  Vector2 h = half - Vector2{inset, inset};
  std::vector<Vector2> corners = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (int side = 0; side < 4; ++side) {
    Vector2 p0 = corners[size_t(side)], p1 = corners[size_t((side + 1) % 4)];
    float len = Vector2::Distance(p0, p1);
    // A dash is followed by a gap of 0.8 dash, and the last one is cut off at the corner. With S =
    // 100 dashes are 8 long and start every 14.4. A side of zero length skips the loop, so s / len
    // never divides by zero.
    for (float s = 0; s < len; s += dash * 1.8f)
      a.p.StrokePolyline({Vector2::Lerp(p0, p1, s / len), Vector2::Lerp(p0, p1, std::min(len, s + dash) / len)},
                         std::max(1.5f, a.S() * 0.012f), line, false, false);
  }
  // The second limit, 8% of the width, keeps the label from outgrowing a narrow box.
  float pxSize = std::min(a.size.y * (banner ? 0.3f : 0.1f), a.size.x * 0.08f);
  Word(a, label, {0, 0}, pxSize, Alpha(Darker(a.color, 0.45f), 1), false);
}

void Timer(Art& a) {
  float u = a.S() / 2;
  Painter& p = a.p;
  Color ring = a.color;
  p.FillRoundedRect({0, u * 0.86f}, {u * 0.16f, u * 0.09f}, u * 0.05f, ring);
  p.FillRoundedRect({0, u * 0.74f}, {u * 0.07f, u * 0.08f}, 0, ring);
  p.FillPolygon(TurnedRect(Polar(45, u * 0.74f), {u * 0.08f, u * 0.1f}, -45), ring);
  p.FillCircle({0, -u * 0.06f}, u * 0.7f, ring);
  p.FillCircle({0, -u * 0.06f}, u * 0.55f,
               Mul(Color::white(), a.color.a < 1 ? Alpha(Color::white(), a.color.a) : Color::white()));
  for (int k = 0; k < 12; ++k) {
    // Starts at twelve o'clock and goes clockwise in steps of 30 degrees. Every third mark begins
    // further in and is thicker, which sets off the quarters.
    Vector2 d = Polar(90 - float(k) * 30, 1);
    float inner = k % 3 == 0 ? 0.4f : 0.46f;
    p.StrokePolyline({Vector2{0, -u * 0.06f} + d * (u * inner), Vector2{0, -u * 0.06f} + d * (u * 0.5f)},
                     u * (k % 3 == 0 ? 0.05f : 0.03f), Alpha(ring, 0.8f), false, false);
  }
  p.StrokePolyline({{0, -u * 0.06f}, Vector2{0, -u * 0.06f} + Polar(50, u * 0.34f)}, u * 0.07f, ring);
  p.FillCircle({0, -u * 0.06f}, u * 0.07f, ring);
}

void Lock(Art& a) {
  float u = a.S() / 2;
  Painter& p = a.p;
  std::vector<Vector2> shackle;
  // The path climbs the left leg, follows a half circle in 17 points and comes down the right leg.
  // Both legs end at y = -0.1, below the body's top edge at 0.08, so the body has to be painted
  // afterwards to hide the ends.
  shackle.push_back(Vector2{-0.42f, -0.1f} * u);
  for (int k = 0; k <= 16; ++k) shackle.push_back(Vector2{0, 0.2f * u} + Polar(180 - float(k) * 180 / 16, 0.42f * u));
  shackle.push_back(Vector2{0.42f, -0.1f} * u);
  p.StrokePolyline(shackle, 0.17f * u, Mul(Rgb(0x9AA3B5), a.color), false, false);
  p.FillRoundedRect(
      Vector2{0, -0.42f} * u, Vector2{0.64f, 0.5f} * u, 0.14f * u,
      Shade::Vertical(Mul(Darker(palette::gold, 0.1f), a.color), Mul(palette::gold, a.color), -0.9f * u, 0.1f * u));
  p.FillCircle(Vector2{0, -0.34f} * u, 0.12f * u, Mul(palette::ink, a.color));
  p.FillTriangle(Vector2{-0.07f, -0.36f} * u, Vector2{0.07f, -0.36f} * u, Vector2{0, -0.62f} * u,
                 Mul(palette::ink, a.color));
}

// A play mark in a round tile: watch a video to open what lies under it.
void VideoBadge(Art& a) {
  float u = a.S() / 2;
  a.p.FillCircle({0, 0}, 0.92f * u, Mul(palette::gold, a.color));
  a.p.FillTriangle(Vector2{-0.28f, 0.42f} * u, Vector2{-0.28f, -0.42f} * u, Vector2{0.46f, 0} * u,
                   Mul(palette::ink, a.color));
}

// The in-game placement's billboard: a dark frame on two posts around a bright "Ad" picture.
void Billboard(Art& a) {
  Vector2 half = a.half();
  // The frame is a dark box with a smaller bright one on top, so its thickness is the margin
  // between them; the minimum of 2 keeps it visible on a small billboard.
  float frame = std::max(2.0f, a.S() * 0.06f);
  a.p.FillRoundedRect({0, 0}, half, frame, Mul(palette::ink, a.color));
  Vector2 inner = half - Vector2{frame, frame};
  a.p.FillRoundedRect({0, 0}, inner, frame * 0.5f,
                      Shade::Vertical(Mul(palette::sky, a.color), Mul(palette::gold, a.color), -inner.y, inner.y));
  Word(a, "Ad", {0, 0}, std::min(inner.y * 1.1f, inner.x * 0.7f), Mul(palette::ink, a.color), false);
}

// --- Stars, bursts, confetti, praise -------------------------------------------------------------

void StarShape(Art& a, Vector2 c, float r) {
  // The feather is widened for the shadow star only and restored before the two crisp stars. The
  // shadow is smaller by the amount it is lowered, 0.05 r, so it reaches no further down than r.
  float f = a.p.feather();
  a.p.SetFeather(r * 0.1f);
  a.p.FillStar(c + Vector2{0, -r * 0.05f}, r * 0.95f, r * 0.44f, 5, 0, Alpha(palette::shadow, 1.2f * a.color.a));
  a.p.SetFeather(f);
  a.p.FillStar(c, r, r * 0.46f, 5, 0, a.color);
  a.p.FillStar(c + Vector2{0, r * 0.06f}, r * 0.55f, r * 0.25f, 5, 0, Lighter(a.color, 0.35f));
}

void Star(Art& a) { StarShape(a, {0, 0}, a.S() / 2 * 0.94f); }

void Stars5(Art& a) {
  // Centres are 2.1 r apart, so five stars span 4 * 2.1 + 2 = 10.4 radii, within the 10.5 allowed
  // for. A 210 x 40 box gives r = 19: the outer centres are at 79.8 and their points reach at most
  // 98.8 of 105.
  float r = std::min(a.size.y / 2, a.size.x / 10.5f) * 0.95f;
  for (int i = 0; i < 5; ++i) StarShape(a, {float(i - 2) * r * 2.1f, 0}, r);
}

void Burst(Art& a) {
  float R = a.S() / 2;
  // The rim keeps the same red, green and blue with an alpha of 0, so only the opacity falls off
  // along a ray and the hue does not shift.
  Color centre = a.color, rim = Alpha(a.color, 0);
  // Twelve rays, each 15 degrees wide with an equal gap after it.
  for (int k = 0; k < 12; ++k) {
    float deg = float(k) * 30;
    a.p.ShadedTriangle({0, 0}, Polar(deg - 7.5f, R), Polar(deg + 7.5f, R), centre, rim, rim);
  }
  float f = a.p.feather();
  a.p.SetFeather(R * 0.3f);
  a.p.FillCircle({0, 0}, R * 0.3f, Alpha(a.color, 0.8f));
  a.p.SetFeather(f);
}

const Color kConfettiColours[] = {palette::primary, palette::accent, palette::success,
                                  palette::danger,  palette::gold,   palette::sky};

void Confetti(Art& a) {
  Scatter rng{12345u};
  Vector2 h = a.half();
  for (int i = 0; i < 46; ++i) {
    // Braced initialisers are evaluated from left to right, so x takes its random value before y
    // with every compiler.
    Vector2 at{rng.Range(-h.x, h.x) * 0.94f, rng.Range(-h.y, h.y) * 0.94f};
    // The upper limit 5.99 truncates to at most 5, the last of the six colours. It has to follow
    // the array's length.
    Color c = Mul(kConfettiColours[size_t(rng.Range(0, 5.99f))], a.color);
    // Drawn even for round pieces that do not use it, so every piece consumes five random values
    // whichever shape it gets.
    float deg = rng.Range(0, 180);
    if (rng.Next() < 0.7f)
      a.p.FillPolygon(TurnedRect(at, Vector2{0.035f, 0.014f} * a.S(), deg), c);
    else
      a.p.FillCircle(at, a.S() * 0.013f, c);
  }
}

// Indexed by the style number of Praise, so the order here pairs each word with its shape.
const char* const kPraiseWords[] = {"Great!", "Awesome!", "Perfect!", "Amazing!"};

// The style must be 0 to 3. The switch's default case would take any other number, but the same
// number also selects the word at the end.
void Praise(Art& a, int style) {
  Vector2 h = a.half();
  // A tall box is treated as if it were at most 0.4 as high as wide, so the shapes keep their
  // stretched look and stay centred.
  float hy = std::min(h.y, h.x * 0.4f);
  Painter& p = a.p;
  Color face;
  switch (style) {
    case 0: {  // a ribbon with folded tails
      face = Mul(palette::primary, a.color);
      Color back = Mul(palette::primaryDark, a.color);
      for (float side : {-1.0f, 1.0f}) {
        std::vector<Vector2> tail = {{side * h.x * 0.62f, hy * 0.35f},
                                     {side * h.x * 0.98f, hy * 0.35f},
                                     {side * h.x * 0.84f, -hy * 0.12f},
                                     {side * h.x * 0.98f, -hy * 0.6f},
                                     {side * h.x * 0.62f, -hy * 0.6f}};
        p.FillPolygon(tail, Vector2{side * h.x * 0.75f, -hy * 0.12f}, Shade::Solid(back));
      }
      // The ribbon sits at +0.08 hy and its shadow at -0.08 hy, so the drop passed on is the whole
      // distance of 0.16 hy and not just the shadow's offset.
      SoftShadow(a, {0, -hy * 0.08f}, {h.x * 0.8f, hy * 0.6f}, hy * 0.12f, hy * 0.2f, 0.12f, hy * 0.16f);
      p.FillRoundedRect({0, hy * 0.08f}, {h.x * 0.8f, hy * 0.6f}, hy * 0.12f, face);
      break;
    }
    case 1: {  // a pill with sparkles
      face = Mul(palette::accent, a.color);
      SoftShadow(a, {0, -hy * 0.08f}, {h.x * 0.8f, hy * 0.66f}, hy * 0.66f, hy * 0.2f, 0.12f, hy * 0.08f);
      p.FillRoundedRect({0, 0}, {h.x * 0.8f, hy * 0.66f}, hy * 0.66f, face);
      for (float side : {-1.0f, 1.0f}) {
        // The star's centre is 0.32 hy from the side and its radius 0.3 hy, so its point stops
        // just short of the box edge.
        p.FillStar({side * (h.x - hy * 0.32f), hy * 0.62f}, hy * 0.3f, hy * 0.08f, 4, 0, Mul(palette::gold, a.color));
        p.FillStar({side * h.x * 0.8f, -hy * 0.78f}, hy * 0.18f, hy * 0.05f, 4, 0, Mul(palette::gold, a.color));
      }
      break;
    }
    case 2: {  // a scalloped seal, stretched
      face = Mul(palette::success, a.color);
      std::vector<Vector2> seal;
      // 48 points alternate between full and 0.9 radius, which makes 24 scallops round an ellipse.
      for (int k = 0; k < 48; ++k) {
        float t = float(k) / 48 * 2 * math::PI;
        float r = k % 2 == 0 ? 1.0f : 0.9f;
        seal.push_back({std::cos(t) * h.x * 0.86f * r, std::sin(t) * hy * 0.8f * r});
      }
      p.FillPolygon(seal, {0, 0}, Shade::Solid(face));
      break;
    }
    default: {  // a speech bubble
      face = Mul(Rgb(0xFF5C8A), a.color);
      // The tail's upper edge at -0.5 hy lies above the bubble's lower edge at -0.62 hy; the
      // bubble, painted afterwards, covers the joint.
      p.FillTriangle({-h.x * 0.35f, -hy * 0.5f}, {-h.x * 0.1f, -hy * 0.5f}, {-h.x * 0.42f, -hy * 0.98f}, face);
      SoftShadow(a, {0, -hy * 0.08f}, {h.x * 0.82f, hy * 0.62f}, hy * 0.4f, hy * 0.2f, 0.12f, hy * 0.08f);
      p.FillRoundedRect({0, 0}, {h.x * 0.82f, hy * 0.62f}, hy * 0.4f, face);
      break;
    }
  }
  Word(a, kPraiseWords[style], {0, style == 0 ? hy * 0.08f : 0}, hy * 0.72f, Alpha(Color::white(), a.color.a));
}

// --- Pencils and the hand -------------------------------------------------------------------------

// A marker drawn with its tip on the box centre and its body toward the upper right, inside the box.
constexpr float kStickScale = 0.76f;

// Maps positions along and across a slanted stick to the box, so a pencil is described as if it
// lay flat. Both measures are fractions of S, and Quad and Tip multiply their colour by the
// image's; shapes drawn straight through the painter must do that themselves.
struct Stick {
  Art& a;
  float S;
  Vector2 axis{std::cos(45 * math::Deg2Rad), std::sin(45 * math::Deg2Rad)};
  Vector2 offset{};
  // t runs from the tip along the axis, w to its left. In a box of 100, S is 76, so t = 0.68 lies
  // 51.7 along the axis, about 36.5 right and 36.5 up from the tip.
  Vector2 At(float t, float w) const { return offset + (axis * t + Vector2{-axis.y, axis.x} * w) * S; }
  void Quad(float t0, float w0, float t1, float w1, Color c) const {
    a.p.FillPolygon({At(t0, -w0), At(t1, -w1), At(t1, w1), At(t0, w0)}, Mul(c, a.color));
  }
  void Tip(float t1, float w1, Color c) const { a.p.FillPolygon({At(0, 0), At(t1, -w1), At(t1, w1)}, Mul(c, a.color)); }
};

void Pencil(Art& a, Color body, Color stripe, Vector2 offset = {}) {
  Stick s{a, a.S() * kStickScale};
  s.offset = offset;
  // The wood starts at 0.07 and the lead, painted over it, reaches 0.08, so they overlap and leave
  // no gap. The metal band further up is slightly wider than the body, so it covers the body's
  // edges.
  s.Quad(0.07f, 0.026f, 0.2f, 0.075f, Rgb(0xF6D2A2));
  s.Tip(0.08f, 0.029f, Rgb(0x3B3F4E));
  s.Quad(0.2f, 0.075f, 0.56f, 0.075f, body);
  s.Quad(0.2f, 0.022f, 0.56f, 0.022f, stripe);
  s.Quad(0.56f, 0.079f, 0.62f, 0.079f, Rgb(0xB8C0CC));
  s.Quad(0.575f, 0.079f, 0.585f, 0.079f, Rgb(0x8D96A8));
  s.Quad(0.62f, 0.075f, 0.68f, 0.075f, Rgb(0xFF8FA3));
  a.p.FillCircle(s.At(0.68f, 0), 0.075f * s.S, Mul(Rgb(0xFF8FA3), a.color));
}

void Crayon(Art& a) {
  Stick s{a, a.S() * kStickScale};
  Color red = Rgb(0xE8453C);
  s.Quad(0.0f, 0.03f, 0.13f, 0.08f, red);
  s.Quad(0.13f, 0.085f, 0.62f, 0.085f, Rgb(0xC9342C));
  // Each wrapper layer is 0.001 wider than the one beneath, so the lower colour does not show
  // along the sides.
  s.Quad(0.2f, 0.086f, 0.56f, 0.086f, Rgb(0xF2F2F2));
  s.Quad(0.26f, 0.087f, 0.5f, 0.087f, red);
  s.Quad(0.3f, 0.02f, 0.46f, 0.02f, Rgb(0xF2F2F2));
  a.p.FillCircle(s.At(0.0f, 0), 0.03f * s.S, Mul(red, a.color));
}

void Marker(Art& a) {
  Stick s{a, a.S() * kStickScale};
  Color blue = Rgb(0x3D7BFF);
  s.Quad(0.0f, 0.012f, 0.06f, 0.04f, Rgb(0x1F4FCC));
  s.Quad(0.06f, 0.06f, 0.13f, 0.06f, Rgb(0xC4CAD6));
  s.Quad(0.13f, 0.088f, 0.64f, 0.088f, blue);
  s.Quad(0.2f, 0.02f, 0.6f, 0.02f, Lighter(blue, 0.35f));
  a.p.FillCircle(s.At(0.64f, 0), 0.088f * s.S, Mul(blue, a.color));
}

void Quill(Art& a) {
  Stick s{a, a.S() * kStickScale};
  s.Tip(0.11f, 0.03f, palette::ink);
  // The outline goes up one side of the feather and back down the other. The wider side gets the
  // positive w values, which makes the vane lopsided.
  std::vector<Vector2> vane = {s.At(0.16f, 0),    s.At(0.3f, 0.1f),    s.At(0.5f, 0.14f),    s.At(0.68f, 0.09f),
                               s.At(0.76f, 0.0f), s.At(0.62f, -0.06f), s.At(0.42f, -0.085f), s.At(0.26f, -0.05f)};
  a.p.FillPolygon(vane, s.At(0.46f, 0.02f), Shade::Solid(Mul(Rgb(0xF4F1E8), a.color)));
  a.p.StrokePolyline(vane, 0.012f * s.S, Mul(Rgb(0xB9B2A0), a.color), true);
  a.p.StrokePolyline({s.At(0.1f, 0), s.At(0.74f, 0)}, 0.018f * s.S, Mul(Rgb(0x8C8372), a.color));
}

void Brush(Art& a) {
  Stick s{a, a.S() * kStickScale};
  std::vector<Vector2> bristles = {s.At(0, 0), s.At(0.06f, -0.04f), s.At(0.18f, -0.06f), s.At(0.18f, 0.06f),
                                   s.At(0.06f, 0.04f)};
  a.p.FillPolygon(bristles, s.At(0.12f, 0), Shade::Solid(Mul(palette::primary, a.color)));
  s.Quad(0.18f, 0.062f, 0.29f, 0.062f, Rgb(0xC4CAD6));
  // The handle narrows from 0.05 to 0.035, and the circle that rounds its end uses that same
  // 0.035.
  s.Quad(0.29f, 0.05f, 0.7f, 0.035f, Rgb(0xB5763C));
  a.p.FillCircle(s.At(0.7f, 0), 0.035f * s.S, Mul(Rgb(0xB5763C), a.color));
}

void PencilNone(Art& a) {
  Stick s{a, a.S() * kStickScale};
  // The pencil is 0.68 long, so moving it back by half of that, 0.34, along its axis puts its
  // middle and not its tip at the box centre.
  Pencil(a, Rgb(0xC9CEDA), Rgb(0xADB3C2), s.axis * (-0.34f * s.S));
  float u = a.S() / 2;
  a.p.FillRing({0, 0}, u * 0.9f, u * 0.76f, Mul(palette::danger, a.color));
  // Runs from the upper left to the lower right, across the pencil's own diagonal. The radius 0.83
  // is the middle of the ring's band from 0.76 to 0.9, so the bar ends inside the ring.
  a.p.StrokePolyline({Polar(135, u * 0.83f), Polar(-45, u * 0.83f)}, u * 0.14f, Mul(palette::danger, a.color), false,
                     false);
}

void Hand(Art& a) {
  float S = a.S();
  // The tilt goes into a separate painter, so a.p keeps its own angle for whoever draws next.
  Painter p = a.p.Turned(-25);
  S *= 0.62f;  // the hand hangs from the fingertip at the centre and must stay in the box
  struct Part {
    // In units of the reduced S. The index finger reaches from y = 0 down to -0.34, which puts its
    // tip at the origin, the point the hand touches.
    Vector2 centre, half;
    float radius, angle;
  };
  const Part parts[] = {
      {{0, -0.17f}, {0.068f, 0.17f}, 0.068f, 0},    // index finger, tip at the origin
      {{0.1f, -0.31f}, {0.06f, 0.075f}, 0.06f, 0},  // knuckles
      {{0.19f, -0.33f}, {0.055f, 0.07f}, 0.055f, 0}, {{0.265f, -0.36f}, {0.05f, 0.06f}, 0.05f, 0},
      {{0.11f, -0.44f}, {0.17f, 0.13f}, 0.08f, 0},    // palm
      {{-0.08f, -0.42f}, {0.05f, 0.11f}, 0.05f, 40},  // thumb
  };
  float o = S * 0.022f;
  Color ink = Mul(palette::ink, a.color), glove = Mul(Color::white(), a.color);
  // Two passes over all the parts: first everything in ink, enlarged by the outline's width, then
  // everything in white. Finishing part by part instead would leave ink lines where one part
  // overlaps the next.
  auto draw = [&](float grow, Color c) {
    for (const Part& q : parts) {
      Painter turned = p.Turned(q.angle, q.centre * S);
      turned.FillRoundedRect(q.centre * S, q.half * S + Vector2{grow, grow}, q.radius * S + grow, c);
    }
  };
  draw(o, ink);
  draw(0, glove);
  // The cuff follows both passes with its own outline, so it lies on top of the palm and is
  // separated from it by an ink line.
  p.FillRoundedRect(Vector2{0.13f, -0.6f} * S, Vector2{0.16f, 0.05f} * S + Vector2{o, o}, 0.03f * S, ink);
  p.FillRoundedRect(Vector2{0.13f, -0.6f} * S, Vector2{0.16f, 0.05f} * S, 0.03f * S, Mul(palette::primary, a.color));
}

// --- Backgrounds ----------------------------------------------------------------------------------

void Backdrop(Art& a, Color top, Color bottom) {
  Vector2 h = a.half();
  float f = a.p.feather();
  // With no feather the fill stays solid right up to its edge, so a background has no soft border
  // through which other content would show.
  a.p.SetFeather(0);
  a.p.FillRoundedRect({0, 0}, h, a.R(0), Shade::Vertical(Mul(bottom, a.color), Mul(top, a.color), -h.y, h.y));
  a.p.SetFeather(f);
}

void Paper(Art& a) {
  Backdrop(a, Rgb(0xFBF8F1), Rgb(0xF0EADD));
  Scatter rng{99u};
  Vector2 h = a.half();
  for (int i = 0; i < 70; ++i) {
    Vector2 at{rng.Range(-h.x, h.x), rng.Range(-h.y, h.y)};  // before the radius: see Night
    a.p.FillCircle(at, a.S() * rng.Range(0.002f, 0.005f), Mul(Rgb(0x8A7A5C, 0.1f), a.color));
  }
}

void Sky(Art& a) {
  Backdrop(a, Rgb(0x7CC3FF), Rgb(0xE6F4FF));
  Scatter rng{7u};
  Vector2 h = a.half();
  for (int i = 0; i < 5; ++i) {
    // The cloud's parts reach at most 1.9 r sideways and 1.25 r upwards from its centre, and the
    // range of centres below leaves 2 r and 1.3 r. A larger part needs larger margins there.
    float r = a.S() * rng.Range(0.06f, 0.1f);
    // Whole clouds only: a picture never paints past its box.
    Vector2 c{rng.Range(-h.x + r * 2, h.x - r * 2), rng.Range(-h.y * 0.2f, h.y * 0.62f - r * 1.3f)};
    Color cloud = Mul(Rgb(0xF7FBFF), a.color);
    a.p.FillRoundedRect(c + Vector2{0, -r * 0.3f}, {r * 1.9f, r * 0.5f}, r * 0.5f, cloud);
    a.p.FillCircle(c + Vector2{-r * 0.7f, 0}, r * 0.75f, cloud);
    a.p.FillCircle(c + Vector2{r * 0.25f, r * 0.25f}, r, cloud);
    a.p.FillCircle(c + Vector2{r * 1.1f, -r * 0.05f}, r * 0.7f, cloud);
  }
}

void Grid(Art& a) {
  Backdrop(a, Rgb(0xF7F9FC), Rgb(0xEEF2F8));
  Vector2 h = a.half();
  float step = a.S() / 12, w = std::max(1.0f, a.S() / 600);
  Color line = Mul(Rgb(0xC7D3E8, 0.7f), a.color);
  for (float x = 0; x <= h.x; x += step)
    for (float sx : {-x, x}) {
      if (x == 0 && sx < 0) continue;
      a.p.StrokePolyline({{sx, -h.y}, {sx, h.y}}, w, line, false, false);
    }
  for (float y = 0; y <= h.y; y += step)
    for (float sy : {-y, y}) {
      if (y == 0 && sy < 0) continue;
      a.p.StrokePolyline({{-h.x, sy}, {h.x, sy}}, w, line, false, false);
    }
}

void Night(Art& a) {
  Backdrop(a, Rgb(0x151A38), Rgb(0x2E3470));
  Scatter rng{2024u};
  Vector2 h = a.half();
  for (int i = 0; i < 80; ++i) {
    // One draw per statement: the order of a call's arguments differs between compilers.
    Vector2 at{rng.Range(-h.x, h.x), rng.Range(-h.y, h.y)};
    // The lower limit of 0.6 keeps stars from vanishing in a small picture. It is applied after
    // the random draw, so the later stars do not move.
    float radius = std::max(0.6f, a.S() * rng.Range(0.001f, 0.004f));
    float alpha = rng.Range(0.3f, 0.9f);
    a.p.FillCircle(at, radius, Mul(Rgb(0xFFFFFF, alpha), a.color));
  }
  // The moon keeps clear of the top bar.
  Vector2 moon{h.x * 0.55f, h.y * 0.5f};
  float f = a.p.feather();
  // The glow is a faint larger disc with a very wide feather; the feather must be restored before
  // the moon itself, which has a crisp edge.
  a.p.SetFeather(a.S() * 0.08f);
  a.p.FillCircle(moon, a.S() * 0.09f, Mul(Rgb(0xF5F3CE, 0.25f), a.color));
  a.p.SetFeather(f);
  a.p.FillCircle(moon, a.S() * 0.06f, Mul(Rgb(0xF5F3CE), a.color));
}

void Dunes(Art& a) {
  Backdrop(a, Rgb(0xFFE6BF), Rgb(0xFFD08F));
  Vector2 h = a.half();
  const uint32_t tones[] = {0xF4C27A, 0xE9A95C, 0xD98E45};
  for (int band = 0; band < 3; ++band) {
    std::vector<Vector2> top;
    // Crest lines lie at 0.10, 0.38 and 0.66 of the half height below the centre, and the phase
    // shifts each wave so that the crests do not run parallel.
    float base = -h.y * (0.1f + 0.28f * float(band)), amp = h.y * 0.05f, phase = float(band) * 1.7f;
    for (int k = 0; k <= 48; ++k) {
      float x = -h.x + 2 * h.x * float(k) / 48;
      top.push_back({x, base + amp * std::sin(x / h.x * 2.6f + phase)});
    }
    // Each band is filled from its crest down to the bottom edge, and the next, lower one covers
    // part of it. Painting them in another order would hide the nearer dunes.
    a.p.FillBand(top, -h.y, Mul(Rgb(tones[band]), a.color));
  }
}

void Notebook(Art& a) {
  Backdrop(a, Rgb(0xFFFFFF), Rgb(0xF8F8F4));
  Vector2 h = a.half();
  float step = a.S() / 16, w = std::max(1.0f, a.S() / 500);
  // The first line is two steps below the top, which leaves a blank header as on ruled paper.
  for (float y = h.y - step * 2; y > -h.y; y -= step)
    a.p.StrokePolyline({{-h.x, y}, {h.x, y}}, w, Mul(Rgb(0xBFD5F2), a.color), false, false);
  float x = -h.x + a.size.x * 0.14f;
  a.p.StrokePolyline({{x, -h.y}, {x, h.y}}, w * 1.5f, Mul(Rgb(0xF3A6A6), a.color), false, false);
}

// --- Splash -------------------------------------------------------------------------------------

// The splash sky: the brand indigo deepening downwards, with faint one-stroke figures drifting in it.
void SplashBackdrop(Art& a) {
  Backdrop(a, Lighter(palette::primary, 0.12f), palette::primaryDark);
  Vector2 h = a.half();
  Scatter rng{31u};
  float w = std::max(1.5f, a.S() * 0.006f);
  for (int i = 0; i < 7; ++i) {
    float r = a.S() * rng.Range(0.05f, 0.09f);
    Vector2 c{rng.Range(-h.x + r * 1.5f, h.x - r * 1.5f), rng.Range(-h.y + r * 1.5f, h.y - r * 1.5f)};
    // The middle band belongs to the logo and the title.
    if (std::fabs(c.y) < h.y * 0.5f)
      c.y = (c.y < 0 ? -1.0f : 1.0f) * std::min(h.y - r * 1.5f, h.y * 0.5f + r * 1.5f + std::fabs(c.y) * 0.4f);
    // Range stays below 3 here, so the cut-off value is 0, 1 or 2 and the figure has three, four
    // or five sides.
    int sides = 3 + int(rng.Range(0, 3));
    float turn = rng.Range(0, 360);
    std::vector<Vector2> poly;
    for (int k = 0; k < sides; ++k) poly.push_back(c + Polar(turn + 360.0f * float(k) / float(sides), r));
    a.p.StrokePolyline(poly, w, Mul(Rgb(0xFFFFFF, 0.09f), a.color), true);
  }
}

// The logo: a house traced in one stroke, half of it already drawn, the pencil at the stroke's tip.
void Logo(Art& a) {
  float u = a.S() / 2;
  a.p.FillCircle({0, 0}, u * 0.96f, Mul(Rgb(0xFFFFFF, 0.12f), a.color));
  a.p.FillCircle({0, 0}, u * 0.82f, Mul(Color::white(), a.color));
  // The corners in order are lower left, lower right, right eave, roof top and left eave; the
  // strokes below refer to them by index.
  std::vector<Vector2> house = Scaled({{-0.4f, -0.42f}, {0.4f, -0.42f}, {0.4f, 0.12f}, {0, 0.48f}, {-0.4f, 0.12f}}, u);
  float w = u * 0.075f;
  a.p.StrokePolyline(house, w, Mul(palette::levelLine, a.color), true);
  // Starts at the left eave and goes down, across and up to the roof top, which leaves only the
  // edge from 3 to 4 open. The pale outline below shows through there.
  a.p.StrokePolyline({house[4], house[0], house[1], house[2], house[3]}, w * 1.2f, Mul(palette::primary, a.color));
  // The roof's last stretch is under way: drawn up to the pencil.
  Vector2 tip = Vector2::Lerp(house[3], house[4], 0.45f);
  a.p.StrokePolyline({house[3], tip}, w * 1.2f, Mul(palette::accent, a.color));
  for (Vector2 c : house) a.p.FillCircle(c, w * 0.95f, Mul(palette::ink, a.color));
  a.p.FillCircle(tip, w * 0.85f, Mul(palette::accent, a.color));
  a.p.FillRing(tip, w * 1.7f, w * 1.25f, Mul(Alpha(palette::accent, 0.5f), a.color));
}

// A loading ring: a bright arc over a faint track; it turns as its object rotates.
void Spinner(Art& a) {
  float u = a.S() / 2, w = u * 0.2f;
  // The ring's centre line is at 0.8 u and its width 0.2 u, so it covers 0.7 to 0.9 u and stays in
  // the box at every rotation.
  a.p.StrokeArc({0, 0}, u - w, w, 0, 360, Alpha(a.color, 0.25f), false);
  a.p.StrokeArc({0, 0}, u - w, w, 90, 200, a.color);
}

// --- Shop and how-to-play pictures ---------------------------------------------------------------

void Frame(Art& a, Color border, float width) {
  float drop = a.S() * 0.02f, spread = a.S() * 0.05f;
  Vector2 half = a.half() - Vector2{spread / 2, drop + spread / 2};
  float r = std::min(a.R(a.S() * 0.14f), std::min(half.x, half.y));
  SoftShadow(a, {0, -drop}, half, r, spread, 0.1f, drop);
  a.p.FillRoundedRect({0, 0}, half, r, a.color);
  // A stroke spreads equally to both sides of its path, so the path is moved in by half the width
  // and the border's outer edge meets the card's. The border takes only the image's alpha, not its
  // tint.
  a.p.StrokeRoundedRect({0, 0}, half - Vector2{width / 2, width / 2}, std::max(0.0f, r - width / 2), width,
                        Alpha(border, a.color.a));
}

void Pill(Art& a, Color c) {
  // The radius is the smaller half side, so the ends are fully round whatever corner radius the
  // image asks for.
  Vector2 half = a.half() * 0.96f;
  a.p.FillRoundedRect({0, 0}, half, std::min(half.x, half.y), Mul(c, a.color));
}

void LineSkin(Art& a, const engine::StrokeLook& look) {
  Frame(a, Rgb(0xDDE2EE), std::max(1.0f, a.S() * 0.02f));
  Vector2 h = a.half();
  // A glow's halo is wider than the wave's bends are round: a flatter wave keeps it from folding
  // over itself into streaks.
  const float wave = look.material.name == "glow" ? 0.1f : 0.22f;
  std::vector<Vector2> pts;
  for (int k = 0; k <= 24; ++k) {
    float t = float(k) / 24;
    // LineDrawer works on the context and not through the painter, so the points are converted to
    // output coordinates here, position and turn included.
    pts.push_back(a.p.ToOutput({(t * 2 - 1) * h.x * 0.66f, std::sin(t * 2 * math::PI) * h.y * wave}));
  }
  float w = a.S() * 0.12f;
  // A glowing skin's halo stays on the card.
  DrawContext& ctx = a.p.context();
  // The clip belongs to the context and outlives this picture, so it is saved here and put back
  // after the line is drawn.
  std::optional<IntRect> before = ctx.clip();
  // A clip is an upright rectangle and cannot follow a turned card, so a rotated picture keeps the
  // clip it came with.
  if (a.p.angle() == 0) {
    Vector2 topLeft = a.p.ToOutput({-h.x, h.y});
    // The top left is rounded up and the size truncated to whole pixels.
    IntRect card{int(std::ceil(topLeft.x)), int(std::ceil(topLeft.y)), int(a.size.x), int(a.size.y)};
    // Intersecting with the earlier clip means the card can narrow the drawable area but not widen
    // it.
    if (before) Intersect(card, *before, card);
    ctx.SetClip(card);
  }
  LineDrawer::Draw(ctx, {pts, w, w, look.gradient, look.material.name, a.color.a});
  ctx.SetClip(before);
}

void HowToDemo(Art& a) {
  Vector2 h = a.half();
  float r = a.R(a.S() * 0.07f);
  a.p.FillRoundedRect({0, 0}, h, r, a.color);
  float k = std::min(h.x, h.y) * 0.85f;
  std::vector<Vector2> house = Scaled({{-0.55f, -0.6f}, {0.55f, -0.6f}, {0.55f, 0.15f}, {0, 0.7f}, {-0.55f, 0.15f}}, k);
  float w = a.S() * 0.045f;
  a.p.StrokePolyline(house, w, Alpha(palette::levelLine, a.color.a), true);
  // Only the first two edges are drawn in the bright colour, so the figure appears partly traced.
  // The colours take just the image's alpha, since its colour is used for the card behind.
  a.p.StrokePolyline({house[0], house[1], house[2]}, w * 1.15f, Alpha(palette::primary, a.color.a));
  for (Vector2 c : house) a.p.FillCircle(c, w * 0.9f, Alpha(palette::ink, a.color.a));
}

// 0 draws a wave, 1 a pencil and any other value a framed landscape, each in the image's single
// colour.
void TabIcon(Art& a, int which) {
  float g = a.S() * 0.4f;
  Color c = a.color;
  if (which == 0) {
    std::vector<Vector2> wave;
    for (int k = 0; k <= 20; ++k) {
      float t = float(k) / 20;
      wave.push_back(Vector2{t * 2 - 1, std::sin(t * 2 * math::PI) * 0.4f} * g);
    }
    a.p.StrokePolyline(wave, 0.22f * g, c);
  } else if (which == 1) {
    Stick s{a, a.S() * 1.3f};
    // Moves the shape back along its axis so that it lies across the box centre rather than
    // starting there.
    s.offset = s.axis * (-0.34f * s.S);
    std::vector<Vector2> body = {s.At(0, 0), s.At(0.12f, -0.075f), s.At(0.62f, -0.075f), s.At(0.62f, 0.075f),
                                 s.At(0.12f, 0.075f)};
    a.p.FillPolygon(body, s.At(0.35f, 0), Shade::Solid(c));
  } else {
    a.p.StrokeRoundedRect({0, 0}, Vector2{0.9f, 0.7f} * g, 0.16f * g, 0.14f * g, c);
    a.p.FillPolygon(Scaled({{-0.7f, -0.5f}, {-0.2f, 0.15f}, {0.1f, -0.2f}, {0.3f, 0.0f}, {0.7f, -0.5f}}, g),
                    Vector2{0, -0.3f} * g, Shade::Solid(c));
    a.p.FillCircle(Vector2{0.42f, 0.34f} * g, 0.14f * g, c);
  }
}

// The empty part of a progress bar: a light groove with a rim dark enough to read on the card.
void BarTrack(Art& a) {
  Vector2 h = a.half();
  // The rim is 22% of the half height but at least 1.5, and it is moved in by half its width so
  // that it stays inside the groove.
  float r = std::min(a.R(h.y), h.y), w = std::max(1.5f, h.y * 0.22f);
  a.p.FillRoundedRect({0, 0}, h, r, a.color);
  a.p.StrokeRoundedRect({0, 0}, h - Vector2{w / 2, w / 2}, std::max(0.0f, r - w / 2), w, Rgb(0x6B6F8A, a.color.a));
}

void Dot(Art& a) { a.p.FillCircle({0, 0}, a.S() / 2, a.color); }

// A corner of a figure: a dark dot in a white rim, legible on light and dark backgrounds alike.
void CornerDot(Art& a) {
  a.p.FillCircle({0, 0}, a.S() / 2, Alpha(Color::white(), a.color.a));
  a.p.FillCircle({0, 0}, a.S() / 2 * 0.76f, a.color);
}

void RoundedFallback(Art& a) { a.p.FillRoundedRect({0, 0}, a.half(), a.R(a.S() * 0.15f), a.color); }

// The table is built on the first call and then shared by Has, Names and Paint. The transparent
// comparison std::less<> lets them look up a string_view without making a string of it.
const std::map<std::string, PaintFn, std::less<>>& Table() {
  static const std::map<std::string, PaintFn, std::less<>> table = [] {
    std::map<std::string, PaintFn, std::less<>> t;
    t["dot"] = Dot;
    t["corner"] = CornerDot;
    t["bar_track"] = BarTrack;
    t["icon_hint"] = Bulb;
    t["icon_skip"] = Skip;
    t["icon_replay"] = Replay;
    t["icon_settings"] = Settings;
    t["icon_shop"] = Shop;
    t["icon_close"] = Close;
    t["icon_music"] = Music;
    t["icon_sound"] = Sound;
    t["icon_vibrate"] = Vibrate;
    t["icon_privacy"] = Privacy;
    t["icon_colour"] = ColourSafe;
    t["icon_motion"] = Motion;
    t["switch_on"] = [](Art& a) { Switch(a, true); };
    t["switch_off"] = [](Art& a) { Switch(a, false); };
    t["tick"] = Tick;
    t["cross"] = CrossMark;
    t["pencil"] = [](Art& a) { Pencil(a, Rgb(0xFFC93C), Rgb(0xF2A91E)); };
    t["pencil_0"] = [](Art&) {};  // "no pencil": nothing at the tip of the stroke
    t["pencil_1"] = [](Art& a) { Pencil(a, Rgb(0xFFC93C), Rgb(0xF2A91E)); };
    t["pencil_2"] = Crayon;
    t["pencil_3"] = Marker;
    t["pencil_4"] = Quill;
    t["pencil_5"] = Brush;
    t["pencil_none"] = PencilNone;
    t["hand"] = Hand;
    t["bg_0"] = Paper;
    t["bg_1"] = Sky;
    t["bg_2"] = Grid;
    t["bg_3"] = Night;
    t["bg_4"] = Dunes;
    t["bg_5"] = Notebook;
    t["burst"] = Burst;
    t["confetti"] = Confetti;
    // i is captured by value, so each entry keeps its own style; a reference would be left
    // dangling once the loop ends.
    for (int i = 0; i < 4; ++i) t["praise_" + std::to_string(i)] = [i](Art& a) { Praise(a, i); };
    t["star"] = Star;
    t["stars_5"] = Stars5;
    t["lock"] = Lock;
    t["video_badge"] = VideoBadge;
    t["ingame_billboard"] = Billboard;
    t["panel"] = Panel;
    t["button"] = ButtonArt;
    t["hard_badge"] = HardBadge;
    t["hard_card"] = HardCard;
    t["banner_placeholder"] = [](Art& a) { Placeholder(a, "Ad banner"); };
    t["mrec_placeholder"] = [](Art& a) { Placeholder(a, "Ad"); };
    t["timer"] = Timer;
    t["howto_demo"] = HowToDemo;
    t["bg_splash"] = SplashBackdrop;
    t["logo"] = Logo;
    t["spinner"] = Spinner;
    t["shop_panel"] = Panel;
    t["shop_button"] = Shop;
    t["shop_close"] = Close;
    // The chosen tab: a light pill ringed in the brand colour, so its dark label stays legible.
    t["shop_tab_on"] = [](Art& a) {
      Pill(a, Lighter(palette::primary, 0.86f));
      // The same size as Pill uses, so the ring follows the pill's edge; the two factors of 0.96
      // belong together.
      Vector2 half = a.half() * 0.96f;
      float w = std::max(2.0f, a.S() * 0.05f);
      a.p.StrokeRoundedRect({0, 0}, half - Vector2{w / 2, w / 2}, std::min(half.x, half.y) - w / 2, w,
                            Alpha(palette::primary, a.color.a));
    };
    t["shop_tab_off"] = [](Art& a) { Pill(a, palette::backgroundAlt); };
    t["shop_item_frame"] = [](Art& a) { Frame(a, Rgb(0xDDE2EE), std::max(1.0f, a.S() * 0.02f)); };
    t["shop_item_frame_selected"] = [](Art& a) {
      Frame(a, palette::primary, std::max(2.0f, a.S() * 0.045f));
      float r = a.S() * 0.12f;
      // The tick's centre is 1.4 radii in from the top right corner, which leaves 0.4 r between
      // its disc and the box edges.
      Vector2 c = a.half() - Vector2{r * 1.4f, r * 1.4f};
      a.p.FillCircle(c, r, Alpha(palette::success, a.color.a));
      a.p.StrokePolyline({c + Vector2{-0.45f, 0} * r, c + Vector2{-0.1f, -0.35f} * r, c + Vector2{0.45f, 0.35f} * r},
                         r * 0.3f, Alpha(Color::white(), a.color.a));
    };
    t["shop_badge_use"] = [](Art& a) {
      Pill(a, palette::success);
      float u = a.S() / 2;
      a.p.StrokePolyline({Vector2{-0.42f, 0.02f} * u, Vector2{-0.12f, -0.3f} * u, Vector2{0.46f, 0.32f} * u}, 0.22f * u,
                         Alpha(Color::white(), a.color.a));
    };
    t["shop_watch_tag"] = [](Art& a) { Pill(a, palette::gold); };
    t["shop_badge_unuse"] = [](Art& a) { Pill(a, Rgb(0xC9CEDA)); };
    t["shop_tab_icon_line"] = [](Art& a) { TabIcon(a, 0); };
    t["shop_tab_icon_pencil"] = [](Art& a) { TabIcon(a, 1); };
    t["shop_tab_icon_bg"] = [](Art& a) { TabIcon(a, 2); };
    return t;
  }();
  return table;
}

}  // namespace

// A white tile has a luminance of 1 and the grey 0xC9CEDA about 0.81, so both get the brand
// colour, while tiles at or below 0.72 get white. The tile's alpha is not considered or passed on.
Color SpriteLibrary::SymbolColor(Color tile) { return Luminance(tile) > 0.72f ? palette::primary : Color::white(); }

// Also true for names the stroke sample reader accepts, which Names does not list as they are not
// in the table.
bool SpriteLibrary::Has(std::string_view name) {
  return Table().count(name) > 0 || engine::ReadStrokeSample(name).has_value();
}

// The names come out sorted, because the map keeps its keys in order.
std::vector<std::string> SpriteLibrary::Names() {
  std::vector<std::string> out;
  for (const auto& [name, fn] : Table()) out.push_back(name);
  return out;
}

bool SpriteLibrary::Paint(Painter& painter, std::string_view name, Vector2 size, Color color, float cornerRadius,
                          TextCache* text) {
  // An empty box draws nothing and counts as success without looking at the name, so a true result
  // here does not prove that the name exists.
  if (size.x <= 0 || size.y <= 0) return true;
  Color tint = painter.tint();
  // The painter's tint is folded into the image's colour once, and the painter is set to white
  // while the picture is drawn. Leaving it on could apply the tint a second time.
  Art art{painter, size, Mul(color, tint), cornerRadius, text};
  float feather = painter.feather();
  painter.SetTint(Color::white());
  bool known = true;
  // The table is searched first, so a fixed picture wins over a stroke sample of the same name.
  if (auto it = Table().find(name); it != Table().end())
    it->second(art);
  else if (auto look = engine::ReadStrokeSample(name))
    LineSkin(art, *look);
  else {
    // An unknown name still leaves a visible box in the image's colour; only the return value
    // tells the caller that no picture was found.
    RoundedFallback(art);
    known = false;
  }
  // Runs after each of the three branches, so the caller gets the painter back with the tint and
  // feather it had.
  painter.SetTint(tint);
  painter.SetFeather(feather);
  return known;
}

}  // namespace oneline
