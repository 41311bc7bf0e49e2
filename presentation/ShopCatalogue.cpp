/*
 * Builds the fixed set of line skins, pencils and backgrounds and lists the sprite names a
 * catalogue needs. An item's position is its identity: the shop stores line and pencil choices as
 * indexes and the lock lists point at them, so new items belong at the end of their list.
 */
#include "presentation/ShopCatalogue.hpp"

#include <cassert>

#include "engine/StrokeSample.hpp"

namespace game {

using engine::Color;
using engine::Gradient;
using engine::GradientAlphaKey;
using engine::GradientColorKey;
using engine::Material;
using engine::Sprite;

namespace {

// A malformed string stops a build with asserts on; with NDEBUG it turns into white.
Color Hex(const char* hex) {
  auto c = Color::FromHex(hex);
  assert(c && "catalogue colours are literal #RRGGBB strings");
  return c ? *c : Color::white();
}

Gradient TwoTone(const char* from, const char* to) {
  return Gradient({{Hex(from), 0}, {Hex(to), 1}}, {{1, 0}, {1, 1}});
}

Gradient Rainbow() {
  const char* hues[] = {"#FF3B3B", "#FF9F1C", "#FFE14D", "#3DDC84", "#2E9BFF", "#7A5CFF", "#D94CFF"};
  std::vector<GradientColorKey> keys;
  // Dividing by 6 spreads the seven hues evenly from 0 to 1, so the fourth, at index 3, sits at
  // 0.5.
  for (int i = 0; i < 7; ++i) keys.push_back({Hex(hues[i]), float(i) / 6.0f});
  return Gradient(keys, {{1, 0}, {1, 1}});
}

ShopCatalogue Build() {
  ShopCatalogue c;
  auto skin = [&](std::string name, Gradient g, const char* material) {
    // The preview needs the gradient, so it is made before g is moved into the skin.
    Sprite preview = engine::StrokeSample({g, Material{material}});
    c.lineSkins.push_back({std::move(name), std::move(g), Material{material}, preview});
  };
  // Index 0 is what picking "Classic" applies at once; the next load shows the level's own colours.
  skin("Classic", TwoTone("#3D7BFF", "#3D7BFF"), "plain");
  skin("Coral", TwoTone("#FF6B6B", "#FF8E53"), "plain");
  skin("Mint", TwoTone("#2ED8A3", "#1FB5C9"), "plain");
  skin("Violet", TwoTone("#8E5CFF", "#C86BFA"), "plain");
  skin("Dashed", TwoTone("#FFB400", "#FF7A00"), "dashed");
  skin("Dotted", TwoTone("#00B2FF", "#0061FF"), "dotted");
  skin("Neon", TwoTone("#39FF14", "#00E5FF"), "glow");
  skin("Rainbow", Rainbow(), "rainbow");
  skin("Sunset", TwoTone("#FF5F6D", "#FFC371"), "glow");

  c.pencils.push_back({"None", Sprite{"pencil_0"}, Sprite{"pencil_none"}});
  const char* pencils[] = {"Yellow pencil", "Red crayon", "Blue marker", "Quill", "Brush"};
  for (int i = 1; i <= 5; ++i) {
    // Number 0 is taken by "None", so names are read one place back: i = 1 pairs "pencil_1" with
    // "Yellow pencil".
    Sprite s{"pencil_" + std::to_string(i)};
    c.pencils.push_back({pencils[i - 1], s, s});
  }

  const char* backgrounds[] = {"Paper", "Sky", "Grid", "Night", "Dunes", "Notebook"};
  // A dark casing on every light background; on the night sky the grey lines stand out by themselves.
  const engine::Color dark{0.18f, 0.20f, 0.26f, 1}, none{0, 0, 0, 0};
  // Index 3 is "Night", the one background without a casing; a name inserted before it would shift
  // that exception to another picture.
  for (int i = 0; i < 6; ++i)
    c.backgrounds.push_back({backgrounds[i], Sprite{"bg_" + std::to_string(i)}, i == 3 ? none : dark});
  // About a third of each kind waits for a video; the first items never do.
  c.lockedLineSkins = {4, 7, 8};
  // Counting "None" as 0, these are the blue marker and the brush.
  c.lockedPencils = {3, 5};
  c.lockedBackgrounds = {3, 5};
  return c;
}

}  // namespace

const ShopCatalogue& DefaultShopCatalogue() {
  // Built on the first call and kept until the program ends, so callers may hold the reference or
  // ask again each frame at little cost.
  static const ShopCatalogue catalogue = Build();
  return catalogue;
}

std::vector<std::string> ShopCatalogue::SpriteNames() const {
  std::vector<std::string> out = {
      ShopSprites::Panel,     ShopSprites::OpenButton, ShopSprites::CloseButton,       ShopSprites::TabOn,
      ShopSprites::TabOff,    ShopSprites::ItemFrame,  ShopSprites::ItemFrameSelected, ShopSprites::BadgeUse,
      ShopSprites::BadgeUnuse};
  for (const char* icon : ShopSprites::TabIcons) out.emplace_back(icon);
  for (const auto& s : lineSkins) out.push_back(s.preview.name);
  for (const auto& p : pencils) {
    // Only "None" has a preview of its own; the test keeps the other pencils from being listed
    // twice.
    if (p.preview.name != p.sprite.name) out.push_back(p.preview.name);
    out.push_back(p.sprite.name);
  }
  for (const auto& b : backgrounds) out.push_back(b.sprite.name);
  if (!lockedLineSkins.empty() || !lockedPencils.empty() || !lockedBackgrounds.empty())
    out.emplace_back(ShopSprites::VideoBadge);
  return out;
}

}  // namespace game
