/*
 * Converts gradients between their JSON forms and engine::Gradient. ReadGradient takes a string as
 * one solid colour and an object as lists of keys, and stops at the first bad value by throwing a
 * FieldError that carries that value's path. GradientToJson goes the other way and picks the short
 * form by comparing the gradient with a solid one built from its first keys.
 */
#include "board/GradientJson.hpp"

#include <vector>

#include "board/JsonFields.hpp"

namespace game {

using engine::Color;
using engine::Gradient;
using engine::Json;
using namespace JsonFields;

// String checks the type first, so the colour message below is reached only by strings that
// FromHex rejects.
static Color ReadColor(const Json& value, std::string_view path) {
  std::string text = String(value, path);
  auto color = Color::FromHex(text);
  if (!color)
    throw FieldError(std::string(path), "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"; got " + Describe(value));
  return *color;
}

static float ReadKeyTime(const Json& key, std::string_view path) {
  std::string field = Member(path, "time");
  float t = Float(Require(key, "time", path), field);
  RequireWithin(t, 0, 1, field);
  return t;
}

Gradient ReadGradient(const Json& value, std::string_view path) {
  if (value.is_string()) return Gradient(ReadColor(value, path));
  if (!value.is_object())
    throw FieldError(std::string(path), "expected a colour \"#RRGGBB\" or a gradient object; got " + Describe(value));
  RejectUnknownMembers(value, {"colorKeys", "alphaKeys"}, path);

  std::string colorPath = Member(path, "colorKeys");
  const Json& colorKeys = RequireArray(Require(value, "colorKeys", path), colorPath);
  if (colorKeys.empty()) throw FieldError(colorPath, "expected at least 1 colour key");
  std::vector<engine::GradientColorKey> colors;
  for (std::size_t i = 0; i < colorKeys.size(); ++i) {
    std::string keyPath = Element(colorPath, i);
    const Json& key = RequireObject(colorKeys[i], keyPath);
    RejectUnknownMembers(key, {"color", "time"}, keyPath);
    std::string colorField = Member(keyPath, "color");
    const Json& color = Require(key, "color", keyPath);
    // Nine characters is the length of "#RRGGBBAA". ReadColor would take that form, so it has to
    // be turned away before the call, because transparency belongs in the alpha keys.
    if (color.is_string() && color.get<std::string>().size() == 9)
      throw FieldError(colorField, "a colour key takes \"#RRGGBB\"; put transparency in \"alphaKeys\"");
    // Braces evaluate left to right, so a key with both a bad colour and a bad time reports the
    // colour.
    colors.push_back({ReadColor(color, colorField), ReadKeyTime(key, keyPath)});
  }

  std::vector<engine::GradientAlphaKey> alphas;
  if (const Json* alphaKeys = Find(value, "alphaKeys")) {
    std::string alphaPath = Member(path, "alphaKeys");
    RequireArray(*alphaKeys, alphaPath);
    for (std::size_t i = 0; i < alphaKeys->size(); ++i) {
      std::string keyPath = Element(alphaPath, i);
      const Json& key = RequireObject((*alphaKeys)[i], keyPath);
      RejectUnknownMembers(key, {"alpha", "time"}, keyPath);
      std::string alphaField = Member(keyPath, "alpha");
      float alpha = Float(Require(key, "alpha", keyPath), alphaField);
      RequireWithin(alpha, 0, 1, alphaField);
      alphas.push_back({alpha, ReadKeyTime(key, keyPath)});
    }
  }
  // Covers both a missing "alphaKeys" and an empty array: alpha 1 at time 0 and again at time 1.
  if (alphas.empty()) alphas = {{1, 0}, {1, 1}};
  return Gradient(std::move(colors), std::move(alphas));
}

// Forces alpha to 1 and keeps the first 7 characters, '#' plus six digits, so no alpha digits
// reach a colour key.
static std::string RgbHex(Color c) { return Color{c.r, c.g, c.b, 1}.ToHex().substr(0, 7); }

// Calls front() on both key lists, so the gradient must hold at least one colour key and one alpha
// key.
Json GradientToJson(const Gradient& gradient) {
  const auto& colors = gradient.colorKeys();
  const auto& alphas = gradient.alphaKeys();
  Color first = colors.front().color;
  float alpha = alphas.front().alpha;
  if (gradient == Gradient(Color{first.r, first.g, first.b, alpha})) {
    Color solid{first.r, first.g, first.b, alpha};
    return alpha >= 1 ? Json(RgbHex(solid)) : Json(solid.ToHex());
  }
  Json colorKeys = Json::array();
  for (const auto& key : colors) colorKeys.push_back({{"color", RgbHex(key.color)}, {"time", RoundedNumber(key.time)}});
  Json alphaKeys = Json::array();
  // Alpha keys are written in the key form even for an opaque gradient, although the reader would
  // fill them in.
  for (const auto& key : alphas)
    alphaKeys.push_back({{"alpha", RoundedNumber(key.alpha)}, {"time", RoundedNumber(key.time)}});
  return {{"colorKeys", colorKeys}, {"alphaKeys", alphaKeys}};
}

}  // namespace game
