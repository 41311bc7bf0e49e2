/*
 * Packs a stroke's gradient and material into a sprite name and unpacks such a name again. Slashes
 * part the sections, semicolons the keys and commas the numbers, so StrokeSample and
 * ReadStrokeSample must agree on separators and number order. Reading is strict: one bad number or
 * a wrong count rejects the whole name.
 */
#include "engine/StrokeSample.hpp"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kPrefix = "stroke/";

// Hexadecimal floating point: exact both ways.
void AddNumber(std::string& out, float value) {
  char text[32];
  // 0.5 may come out as 0x1p-1, for example; a decimal text of few digits could round the value.
  std::snprintf(text, sizeof text, "%a", double(value));
  out += text;
}

std::optional<float> ReadNumber(std::string_view text) {
  // strtof needs a terminating null, which a view into a longer name does not have.
  std::string copy(text);
  // Without this test an empty text would pass as 0, since strtof would stop where it began, which
  // is also the end.
  if (copy.empty()) return std::nullopt;
  char* end = nullptr;
  float value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return value;
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one. The views point into
// the caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t at = 0;;) {
    size_t next = text.find(separator, at);
    parts.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) return parts;
    at = next + 1;
  }
}

// "n,n,...;n,n,..." with `width` numbers a key.
std::optional<std::vector<std::vector<float>>> ReadKeys(std::string_view text, size_t width) {
  std::vector<std::vector<float>> keys;
  for (std::string_view key : Split(text, ';')) {
    auto numbers = Split(key, ',');
    if (numbers.size() != width) return std::nullopt;
    std::vector<float> values;
    for (std::string_view n : numbers) {
      auto value = ReadNumber(n);
      if (!value) return std::nullopt;
      values.push_back(*value);
    }
    keys.push_back(std::move(values));
  }
  return keys;
}

}  // namespace

Sprite StrokeSample(const StrokeLook& look) {
  std::string name(kPrefix);
  name += look.material.name + "/";
  // Empty before the first key, so no semicolon ends up at either end of the list; ReadKeys would
  // take one there for an empty key and fail.
  const char* between = "";
  for (const auto& k : look.gradient.colorKeys()) {
    name += between;
    for (float v : {k.color.r, k.color.g, k.color.b, k.color.a}) AddNumber(name, v), name += ",";
    AddNumber(name, k.time);
    between = ";";
  }
  name += "/";
  between = "";
  for (const auto& k : look.gradient.alphaKeys()) {
    name += between;
    AddNumber(name, k.alpha), name += ",", AddNumber(name, k.time);
    between = ";";
  }
  return Sprite{name};
}

std::optional<StrokeLook> ReadStrokeSample(std::string_view spriteName) {
  if (!spriteName.starts_with(kPrefix)) return std::nullopt;
  auto parts = Split(spriteName.substr(kPrefix.size()), '/');
  // The material name is written as it stands, so one containing a slash yields more than three
  // parts and is not read back.
  if (parts.size() != 3 || parts[0].empty()) return std::nullopt;
  auto colours = ReadKeys(parts[1], 5);
  auto alphas = ReadKeys(parts[2], 2);
  if (!colours || !alphas) return std::nullopt;
  std::vector<GradientColorKey> colorKeys;
  for (const auto& k : *colours) colorKeys.push_back({Color{k[0], k[1], k[2], k[3]}, k[4]});
  std::vector<GradientAlphaKey> alphaKeys;
  for (const auto& k : *alphas) alphaKeys.push_back({k[0], k[1]});
  return StrokeLook{Gradient(std::move(colorKeys), std::move(alphaKeys)), Material{std::string(parts[0])}};
}

}  // namespace engine
