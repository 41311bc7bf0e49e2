/*
 * Paints pictures from SpriteLibrary by name and checks the resulting pixels for size, colour and
 * shape. SpriteShot does the common work: it clears an Offscreen to grey, paints one sprite in the
 * middle and flushes, after which the tests sample the target or count the pixels that differ from
 * the ground. EveryPicture supplies the names for the tests that sweep the whole set, and the
 * gallery test writes them all to one PNG.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DrawTestSupport.hpp"
#include "app/draw/Painter.hpp"
#include "app/draw/Palette.hpp"
#include "app/draw/Png.hpp"
#include "app/draw/SpriteLibrary.hpp"
#include "app/headless/Offscreen.hpp"
#include "presentation/ShopCatalogue.hpp"

using namespace game;

namespace {
using drawtest::Diff;
using drawtest::PixelAt;
using engine::Color;
using engine::Vector2;
using oneline::Offscreen;
using oneline::Painter;
using oneline::SpriteLibrary;

constexpr Color kGround{0.5f, 0.5f, 0.5f, 1};

// One sprite painted in the middle of a grey picture.
struct SpriteShot {
  Offscreen shot;
  oneline::IntRect box;
  bool known;
  // The 20 pixels of ground on each side give paint that spills over the box somewhere to show.
  // The order matters: clear, paint, then Flush, and only then are the pixels read.
  SpriteShot(const std::string& name, Vector2 size, Color color = Color::white(), float radius = -1)
      : shot(int(size.x) + 40, int(size.y) + 40) {
    shot.context().Clear(kGround);
    box = {20, 20, int(size.x), int(size.y)};
    Painter p(shot.context(), {20 + size.x / 2, 20 + size.y / 2});
    known = SpriteLibrary::Paint(p, name, size, color, radius, &shot.scene().text());
    shot.context().Flush();
  }
  int Changed(bool insideBox) const {
    int n = 0;
    const oneline::Color8 ground = drawtest::C8(kGround);
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        // The box is widened by one pixel on each side for soft edges: a 96 pixel box at 20 counts
        // columns 19 to 116 as inside.
        bool inside = x >= box.x - 1 && x < box.x + box.w + 1 && y >= box.y - 1 && y < box.y + box.h + 1;
        if (inside == insideBox && Diff(PixelAt(shot.target(), x, y), ground) > 2) ++n;
      }
    return n;
  }
};

// The library's own pictures and the ones the shop names.
std::vector<std::string> EveryPicture() {
  std::vector<std::string> names = SpriteLibrary::Names();
  // The shop may name pictures that the library already lists, so a name is added only if it is
  // new.
  for (const std::string& name : DefaultShopCatalogue().SpriteNames())
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  return names;
}

TEST(SpriteLibrary, EveryPictureStaysInItsBoxAndShowsSomething) {
  const Vector2 sizes[] = {{96, 96}, {240, 120}, {120, 240}};
  for (const std::string& name : EveryPicture()) {
    for (Vector2 size : sizes) {
      SpriteShot s(name, size);
      EXPECT_TRUE(s.known) << name;
      EXPECT_EQ(s.Changed(false), 0) << name << " spills out of its " << size.x << "x" << size.y << " box";
      if (name == "pencil_0")
        EXPECT_EQ(s.Changed(true), 0) << "no pencil paints nothing";
      else
        EXPECT_GT(s.Changed(true), int(size.x * size.y) / 50) << name << " at " << size.x << "x" << size.y;
    }
  }
}

TEST(SpriteLibrary, NamesTheGameUsesArePainted) {
  const char* required[] = {"icon_hint",
                            "icon_skip",
                            "icon_replay",
                            "icon_settings",
                            "icon_shop",
                            "icon_close",
                            "icon_music",
                            "icon_sound",
                            "icon_vibrate",
                            "icon_privacy",
                            "switch_on",
                            "switch_off",
                            "tick",
                            "cross",
                            "pencil",
                            "pencil_1",
                            "pencil_2",
                            "pencil_3",
                            "pencil_4",
                            "hand",
                            "dot",
                            "bg_0",
                            "bg_1",
                            "bg_2",
                            "bg_3",
                            "bg_4",
                            "bg_5",
                            "burst",
                            "confetti",
                            "praise_0",
                            "praise_1",
                            "praise_2",
                            "star",
                            "lock",
                            "panel",
                            "button",
                            "hard_badge",
                            "banner_placeholder",
                            "mrec_placeholder",
                            "timer"};
  for (const char* name : required) EXPECT_TRUE(SpriteLibrary::Has(name)) << name;
  for (const std::string& name : DefaultShopCatalogue().SpriteNames()) EXPECT_TRUE(SpriteLibrary::Has(name)) << name;
  for (const char* malformed : {"stroke/", "stroke/glow/", "stroke/glow/0x1p+0,0x1p+0,0x1p+0,0x1p+0/0x1p+0,0",
                                "stroke//0x1p+0,0x1p+0,0x1p+0,0x1p+0,0/0x1p+0,0", "line_skin_0"})
    EXPECT_FALSE(SpriteLibrary::Has(malformed)) << malformed;
  // A bare prefix is not a name, so Has cannot be answered by matching the start alone.
  EXPECT_FALSE(SpriteLibrary::Has("icon_"));
}

TEST(SpriteLibrary, UnknownNameIsARoundedRectangleInTheColour) {
  const Color orange{1.0f, 0.5f, 0.0f, 1};
  // The box fills columns 20 to 219 and rows 20 to 119. With radius 30 the first corner arc is
  // centred at (50, 50), and pixel (22, 22) lies about 39 from it, so it still shows the ground.
  SpriteShot s("no_such_sprite", {200, 100}, orange, 30);
  EXPECT_FALSE(s.known);
  oneline::PixelTarget px = s.shot.target();
  EXPECT_LE(Diff(PixelAt(px, 120, 70), drawtest::C8(orange)), 1);
  EXPECT_LE(Diff(PixelAt(px, 25, 70), drawtest::C8(orange)), 1);   // the straight left edge
  EXPECT_LE(Diff(PixelAt(px, 22, 22), drawtest::C8(kGround)), 2);  // the rounded corner
  EXPECT_EQ(s.Changed(false), 0);
}

TEST(SpriteLibrary, IconSymbolsReadOnTheirTile) {
  // The symbol colour is derived from the tile: a white tile takes primary, the two coloured ones
  // take white.
  EXPECT_EQ(SpriteLibrary::SymbolColor(Color::white()), palette::primary);
  EXPECT_EQ(SpriteLibrary::SymbolColor(palette::primary), Color::white());
  EXPECT_EQ(SpriteLibrary::SymbolColor(palette::accent), Color::white());
  // The tile takes the image's colour; the symbol the contrasting one, both present.
  for (const char* name : {"icon_hint", "icon_settings", "tick", "cross"}) {
    for (Color tile : {palette::accent, Color::white()}) {
      SpriteShot s(name, {120, 120}, tile);
      int tilePixels = 0, symbolPixels = 0;
      Color symbol = SpriteLibrary::SymbolColor(tile);
      for (int y = 20; y < 140; ++y)
        for (int x = 20; x < 140; ++x) {
          oneline::Color8 c = PixelAt(s.shot.target(), x, y);
          tilePixels += Diff(c, drawtest::C8(tile)) <= 2;
          symbolPixels += Diff(c, drawtest::C8(symbol)) <= 2;
        }
      // Of 14400 pixels more than 2880 must match the tile and more than 360 the symbol; blended
      // pixels between the two may match neither.
      EXPECT_GT(tilePixels, 120 * 120 / 5) << name;
      EXPECT_GT(symbolPixels, 120 * 120 / 40) << name;
    }
  }
}

TEST(SpriteLibrary, ColourAndAlphaTintPictures) {
  // A multicoloured picture is multiplied by the colour; half alpha halves its effect on the ground.
  SpriteShot plain("bg_1", {100, 100}), dark("bg_1", {100, 100}, {0.5f, 0.5f, 0.5f, 1}),
      faded("bg_1", {100, 100}, {1, 1, 1, 0.5f});
  oneline::Color8 a = PixelAt(plain.shot.target(), 30, 110), b = PixelAt(dark.shot.target(), 30, 110),
                  c = PixelAt(faded.shot.target(), 30, 110);
  EXPECT_NEAR(b.b, a.b / 2, 2);
  // Half alpha lands midway between the picture and the ground, whose 0.5 is 128 as a byte.
  EXPECT_NEAR(c.b, (a.b + 128) / 2, 2);
}

TEST(SpriteLibrary, SwitchShowsItsState) {
  SpriteShot on("switch_on", {190, 100}), off("switch_off", {190, 100});
  // The knob is white: on the right when on, on the left when off.
  auto white = [](const SpriteShot& s, int x) {
    return Diff(PixelAt(s.shot.target(), x, 70), {255, 255, 255, 255}) <= 2;
  };
  // The picture spans columns 20 to 209, so column 160 is 50 pixels in from the right end and
  // column 70 is 50 in from the left. Row 70 is the middle.
  EXPECT_TRUE(white(on, 20 + 190 - 50));
  EXPECT_FALSE(white(on, 20 + 50));
  EXPECT_TRUE(white(off, 20 + 50));
  EXPECT_FALSE(white(off, 20 + 190 - 50));
  // Column 80 is left of the knob, where the track itself shows.
  EXPECT_LE(Diff(PixelAt(on.shot.target(), 20 + 60, 70), drawtest::C8(palette::success)), 2);
}

TEST(SpriteLibrary, GalleryForReview) {
  // Every picture on one sheet, for a person to look at (not compared).
  std::vector<std::string> names = EveryPicture();
  const int cell = 150, cols = 10;
  // Rounds up so that a partly filled last row gets its space: 43 names need 5 rows.
  int rows = int((names.size() + cols - 1) / cols);
  Offscreen shot(cols * cell, rows * cell);
  ASSERT_TRUE(shot.ok());
  shot.context().Clear(palette::background);
  for (size_t i = 0; i < names.size(); ++i) {
    // Remainder and integer division give the column and row: i = 12 is column 2, row 1, centred
    // at (375, 225).
    Vector2 centre{float(int(i) % cols) * cell + cell / 2.0f, float(int(i) / cols) * cell + cell / 2.0f};
    Painter p(shot.context(), centre);
    // Both sizes are smaller than the 150 pixel cell, so neighbouring pictures that stay in their
    // boxes do not touch.
    bool wide = names[i].starts_with("praise") || names[i].starts_with("switch") || names[i].starts_with("banner") ||
                names[i] == "button" || names[i].starts_with("shop_tab_o") || names[i].starts_with("shop_badge");
    Vector2 size = wide ? Vector2{130, 60} : Vector2{120, 120};
    // Names that match no case get white, which leaves the picture's own colours as they are.
    Color c = names[i] == "button" || names[i] == "tick"                               ? palette::success
              : names[i].starts_with("icon")                                           ? palette::primary
              : names[i] == "hard_badge" || names[i] == "cross" || names[i] == "timer" ? palette::danger
              : names[i] == "star" || names[i] == "stars_5"                            ? palette::accent
              : names[i].find("placeholder") != std::string::npos                      ? palette::placeholder
                                                                                       : Color::white();
    SpriteLibrary::Paint(p, names[i], size, c, -1, &shot.scene().text());
  }
  shot.context().Flush();
  EXPECT_TRUE(shot.SavePng(drawtest::OutputDir() / "sprites.png"));
}

}  // namespace

// A soft shadow fades evenly all round its shape: around the round marks and the switch knob no
// wedge or seam shows where one arc of the outline meets the next. Sampled on a ring through the
// shadow's fade, neighbouring samples differ only a little.
TEST(SpriteLibrary, RoundShadowsFadeWithoutWedgesOrSeams) {
  struct Round {
    const char* name;
    Vector2 size;
    Vector2 centre;  // of the round shape in the picture, y down
    float radius;    // a ring just outside the shape, through its shadow
  };
  // The switch's knob: 0.8 of the track's half height, at the right end of the track when on.
  const float track = std::min(200 / 2.0f, 380 / 2.0f * 0.55f) * 0.92f;
  // A 200 pixel picture behind the 20 pixel margin is centred at 120, and its ring has radius 88 +
  // 3 = 91.
  const Round rounds[] = {{"cross", {200, 200}, {120, 120}, 100 * 0.88f + 3},
                          {"tick", {200, 200}, {120, 120}, 100 * 0.88f + 3},
                          {"switch_on", {380, 200}, {20 + 190 + 190 * 0.96f - track, 120}, track * 0.8f + 2}};
  for (const Round& r : rounds) {
    SpriteShot s(r.name, r.size, Color::white());
    float worst = 0, previous = -1;
    // k = 720 repeats the first sample, so the step from 719 across angle 0 is tested too. Half a
    // degree moves about 0.8 pixels at radius 91, so neighbouring samples come from the same or
    // touching pixels.
    for (int k = 0; k <= 720; ++k) {
      float a = float(k % 720) / 720 * 2 * 3.14159265f;
      oneline::Color8 c = PixelAt(s.shot.target(), int(std::lround(r.centre.x + r.radius * std::cos(a))),
                                  int(std::lround(r.centre.y + r.radius * std::sin(a))));
      float v = (float(c.r) + float(c.g) + float(c.b)) / 3;
      // A negative previous means there is no earlier sample yet; brightness itself cannot fall
      // below 0.
      if (previous >= 0) worst = std::max(worst, std::abs(v - previous));
      previous = v;
    }
    EXPECT_LT(worst, 14) << r.name << ": a jump of " << worst << " between neighbouring samples";
  }
}
