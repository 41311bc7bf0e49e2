#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static Color Lerp(Color x, Color y, float t);
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
  static std::optional<Color> FromHex(std::string_view hex);
  std::string ToHex() const;  // "#RRGGBBAA"
};

struct GradientColorKey {
  Color color;
  float time = 0;
};
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

// Colour keys and alpha keys evaluated separately and blended linearly, as a line renderer reads them.
class Gradient {
 public:
  Gradient() = default;
  explicit Gradient(Color solid);
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  Color Evaluate(float time) const;
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  bool operator==(const Gradient&) const;

 private:
  std::vector<GradientColorKey> colorKeys_{{Color::white(), 0}, {Color::white(), 1}};
  std::vector<GradientAlphaKey> alphaKeys_{{1, 0}, {1, 1}};
};

// A render material: the line texture a line renderer draws with ("plain", "dashed", "glow", ...).
struct Material {
  std::string name = "plain";
  bool operator==(const Material&) const = default;
};

}  // namespace engine
