/*
 * Converts colours to and from hex text and evaluates gradients. A gradient holds two independent
 * key lists, one for colour and one for alpha, which SetKeys puts in time order and Evaluate
 * samples separately before joining the results. The sampling reads the first and last key without
 * checking, so it depends on neither list being empty.
 */
#include "engine/Color.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

Color Color::Lerp(Color x, Color y, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> Color::FromHex(std::string_view hex) {
  // These two lengths leave an even number of digits after the '#', so reading hex[i + 1] below
  // stays in range.
  if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
  if (hex[0] != '#') return std::nullopt;
  // Alpha keeps this 1 when the text has only six digits.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 1, k = 0; i < hex.size(); i += 2, ++k) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "80" gives 8 * 16 + 0 = 128, hence about 0.502.
    c[k] = float(hi * 16 + lo) / 255.0f;
  }
  return Color{c[0], c[1], c[2], c[3]};
}

std::string Color::ToHex() const {
  // Clamping first keeps each channel to two digits; 0.5 becomes 127.5 and rounds to 128, written
  // "80".
  auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
  return buf;
}

Gradient::Gradient(Color solid) : colorKeys_{{solid, 0}, {solid, 1}}, alphaKeys_{{solid.a, 0}, {solid.a, 1}} {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  if (colorKeys.empty()) colorKeys = {{Color::white(), 0}};
  if (alphaKeys.empty()) alphaKeys = {{1, 0}};
  // Stability matters for keys at the same time: their given order survives, so two colours at 0.5
  // make a hard step from the first to the second.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

// Holds the end values outside the keys' range and blends linearly between neighbours inside it.
// With value 0 at time 0 and 1 at time 0.5, t = 0.25 gives u = 0.5 and the result 0.5.
template <class Key, class Get>
static auto Sample(const std::vector<Key>& keys, float t, Get get) {
  if (t <= keys.front().time) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      auto a = get(keys[i - 1]);
      auto b = get(keys[i]);
      return a + (b - a) * u;
    }
  }
  return get(keys.back());
}

Color Gradient::Evaluate(float time) const {
  struct Rgb {
    float r, g, b;
    Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
  };
  // The alpha inside a colour key is ignored here; only the alpha keys decide transparency.
  Rgb c = Sample(colorKeys_, time, [](const GradientColorKey& k) { return Rgb{k.color.r, k.color.g, k.color.b}; });
  float a = Sample(alphaKeys_, time, [](const GradientAlphaKey& k) { return k.alpha; });
  return {c.r, c.g, c.b, a};
}

// Compares the keys exactly, so gradients that look alike but are built from different keys are
// unequal.
bool Gradient::operator==(const Gradient& o) const {
  if (colorKeys_.size() != o.colorKeys_.size() || alphaKeys_.size() != o.alphaKeys_.size()) return false;
  for (size_t i = 0; i < colorKeys_.size(); ++i)
    if (!(colorKeys_[i].color == o.colorKeys_[i].color) || colorKeys_[i].time != o.colorKeys_[i].time) return false;
  for (size_t i = 0; i < alphaKeys_.size(); ++i)
    if (alphaKeys_[i].alpha != o.alphaKeys_[i].alpha || alphaKeys_[i].time != o.alphaKeys_[i].time) return false;
  return true;
}

}  // namespace engine
