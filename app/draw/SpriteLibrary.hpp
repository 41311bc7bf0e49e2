#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/draw/Painter.hpp"
#include "engine/Color.hpp"
#include "engine/Math.hpp"

namespace oneline {

class TextCache;

// The game's pictures, painted by name as vector shapes, so the game needs no image files.
// Icons ("icon_*", "tick", "cross") are buttons: a rounded tile in the image's colour with the symbol
// in a colour that reads on it. Multicoloured pictures (backgrounds, pencils, switches, confetti)
// are multiplied by the colour, as a sprite is tinted; one-colour shapes take the colour. Alpha
// applies throughout.
class SpriteLibrary {
 public:
  // Paints `name` into a box of `size` output pixels centred on the painter's local origin.
  // `cornerRadius` in pixels (negative: the picture's own rounding). Texts inside pictures (praise
  // words, placeholder labels) need `text`. An unknown name paints a rounded rectangle in `color`
  // and returns false.
  static bool Paint(Painter& painter, std::string_view name, engine::Vector2 size, engine::Color color,
                    float cornerRadius = -1, TextCache* text = nullptr);
  // Its own pictures by name, and any stroke sample (engine/StrokeSample.hpp).
  static bool Has(std::string_view name);
  // Its own pictures; stroke samples are named by whoever shows them.
  static std::vector<std::string> Names();
  // The colour a symbol takes on a tile of `tile`: white on strong colours, the primary colour on
  // light ones.
  static engine::Color SymbolColor(engine::Color tile);
};

}  // namespace oneline
