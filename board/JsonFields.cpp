/*
 * Holds the typed readers, range checks and text layout that content files share. A reader takes a
 * JSON value and its path, and returns the typed value or throws a FieldError naming that path;
 * Member and Element build the paths on the way down, and Describe renders the offending value for
 * the message. Writing runs the other way: numbers are rounded by RoundedNumber, then
 * FormatContentJson lays out the whole tree, sorting members by the one fixed list in KeyOrder.
 */
#include "board/JsonFields.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "board/FigureFields.hpp"

namespace game {

namespace JsonFields {

using engine::Json;

// The base class is initialised before the members, so what() is built from both strings before
// they are moved from.
FieldError::FieldError(std::string field, std::string problem)
    : std::runtime_error(field + ": " + problem), field_(std::move(field)), problem_(std::move(problem)) {}

// An empty path means the top level, where the key stands alone: "" and "hint" give "hint", then
// "hint" and "speed" give "hint.speed".
std::string Member(std::string_view path, std::string_view key) {
  if (path.empty()) return std::string(key);
  std::string s(path);
  s += '.';
  s += key;
  return s;
}

std::string Element(std::string_view path, std::size_t index) {
  return std::string(path) + "[" + std::to_string(index) + "]";
}

// Cut on a character boundary, so the message stays valid UTF-8 wherever it is written.
static std::string Shortened(std::string text) {
  if (text.size() <= 40) return text;
  // 37 bytes plus the three dots make 40. Bytes of the form 10xxxxxx continue a UTF-8 character,
  // so the cut moves back until it stands at the start of one.
  std::size_t cut = 37;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

// Looks one level deep at most, so a huge or deeply nested value costs no more than a short one.
std::string Describe(const Json& value) {
  if (value.is_object()) return "an object";
  // Only the first 40 bytes are copied and escaped, however long the string. That cut may split a
  // character, so the replace handler is needed: the default one would throw in the middle of
  // building an error message.
  if (value.is_string())
    return Shortened(
        Json(value.get_ref<const std::string&>().substr(0, 40)).dump(-1, ' ', false, Json::error_handler_t::replace));
  if (!value.is_array()) return engine::DumpJson(value);
  constexpr std::size_t kShown = 4;
  bool flat = value.size() <= kShown;
  // An array is spelled out only if it has at most 4 elements and none is a string, array or
  // object. So [1, 2] appears as it is, while five numbers become "an array of 5 values".
  for (std::size_t i = 0; flat && i < value.size(); ++i) flat = !value[i].is_structured() && !value[i].is_string();
  if (!flat) return "an array of " + std::to_string(value.size()) + (value.size() == 1 ? " value" : " values");
  std::string text = "[";
  for (std::size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + engine::DumpJson(value[i]);
  return Shortened(text + "]");
}

static std::string Got(const Json& value) { return "; got " + Describe(value); }

const Json& RequireObject(const Json& value, std::string_view path) {
  if (!value.is_object()) throw FieldError(std::string(path), "expected an object" + Got(value));
  return value;
}

const Json& RequireArray(const Json& value, std::string_view path) {
  if (!value.is_array()) throw FieldError(std::string(path), "expected an array" + Got(value));
  return value;
}

// The pointer refers into `object`, so it is good only while that document lives and the member
// stays in place. A member holding null is still found.
const Json* Find(const Json& object, std::string_view key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// The error names the path the missing member would have had, such as "paths[3].corners".
const Json& Require(const Json& object, std::string_view key, std::string_view path) {
  const Json* v = Find(object, key);
  if (!v) throw FieldError(Member(path, key), "missing");
  return *v;
}

// One body for both public overloads, which differ only in the container of known names. `object`
// must already be known to be an object, since it.key() is not defined for other JSON types.
template <class Names>
static void RejectUnknown(const Json& object, const Names& known, std::string_view path) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) == known.end())
      throw FieldError(Member(path, it.key()), "unknown field");
  }
}

void RejectUnknownMembers(const Json& object, std::initializer_list<std::string_view> known, std::string_view path) {
  RejectUnknown(object, known, path);
}

void RejectUnknownMembers(const Json& object, const std::vector<std::string_view>& known, std::string_view path) {
  RejectUnknown(object, known, path);
}

float Float(const Json& value, std::string_view path) {
  if (!value.is_number()) throw FieldError(std::string(path), "expected a number" + Got(value));
  double d = value.get<double>();
  // The range is checked on the double because narrowing a value beyond float's range is
  // undefined. 1e39 is a finite double but is refused here.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    throw FieldError(std::string(path), "expected a finite number" + Got(value));
  return static_cast<float>(d);
}

bool Bool(const Json& value, std::string_view path) {
  if (!value.is_boolean()) throw FieldError(std::string(path), "expected true or false" + Got(value));
  return value.get<bool>();
}

int Integer(const Json& value, std::string_view path) {
  // Tests how the number is stored, so 2.0 is refused although its value is whole.
  if (!value.is_number_integer()) throw FieldError(std::string(path), "expected an integer" + Got(value));
  // Past INT64_MAX an unsigned number would wrap to a negative one ("position -1").
  auto v = value.get<long long>();
  // The unsigned value is compared in its own type first: 18446744073709551615 would read as -1 in
  // v and pass the signed tests.
  if ((value.is_number_unsigned() && value.get<unsigned long long>() > unsigned(std::numeric_limits<int>::max())) ||
      v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    throw FieldError(std::string(path), "integer out of range" + Got(value));
  return static_cast<int>(v);
}

std::string String(const Json& value, std::string_view path) {
  if (!value.is_string()) throw FieldError(std::string(path), "expected a string" + Got(value));
  return value.get<std::string>();
}

engine::Vector2 Point(const Json& value, std::string_view path) {
  // Coordinate types are checked here so that the message shows the whole point. Float can then
  // fail only on range, and it names the point, not the coordinate.
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    throw FieldError(std::string(path), "expected a point [x, y]" + Got(value));
  return {Float(value[0], path), Float(value[1], path)};
}

// With a minCount of 0 an empty array is accepted and gives an empty list.
std::vector<engine::Vector2> Points(const Json& value, std::string_view path, std::size_t minCount) {
  RequireArray(value, path);
  if (value.size() < minCount)
    throw FieldError(std::string(path),
                     "expected at least " + std::to_string(minCount) + " points; got " + std::to_string(value.size()));
  std::vector<engine::Vector2> points;
  points.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) points.push_back(Point(value[i], Element(path, i)));
  return points;
}

// The fallback applies only to an absent member. One that is present with the wrong type, null
// included, still throws; the other optional readers work the same way.
float OptionalFloat(const Json& object, std::string_view key, std::string_view path, float fallback) {
  const Json* v = Find(object, key);
  return v ? Float(*v, Member(path, key)) : fallback;
}

bool OptionalBool(const Json& object, std::string_view key, std::string_view path, bool fallback) {
  const Json* v = Find(object, key);
  return v ? Bool(*v, Member(path, key)) : fallback;
}

std::string OptionalString(const Json& object, std::string_view key, std::string_view path, std::string fallback) {
  const Json* v = Find(object, key);
  return v ? String(*v, Member(path, key)) : fallback;
}

// "%.4f" prints a decimal point, which stops the trimming before it reaches the whole part: 100
// goes from "100.0000" to "100." to "100", and 0.22 keeps both digits. The buffer fits the largest
// float, whose whole part has 39 digits.
static std::string Number(float v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.4f", RoundedNumber(v));
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

void RequireAtLeast(float value, float minimum, std::string_view path) {
  // Written as a negated comparison so that NaN fails too; the two checks below do the same.
  if (!(value >= minimum))
    throw FieldError(std::string(path), "expected at least " + Number(minimum) + "; got " + Number(value));
}

void RequireAbove(float value, float minimum, std::string_view path) {
  if (!(value > minimum))
    throw FieldError(std::string(path), "expected more than " + Number(minimum) + "; got " + Number(value));
}

// Both ends are allowed.
void RequireWithin(float value, float low, float high, std::string_view path) {
  if (!(value >= low && value <= high))
    throw FieldError(std::string(path),
                     "expected a value in [" + Number(low) + ", " + Number(high) + "]; got " + Number(value));
}

// Rounding happens in double, which removes float noise: 0.22f widens to about 0.21999999881,
// becomes 2200 after scaling and rounding, and is returned as 0.22.
double RoundedNumber(float value) {
  double r = std::round(double(value) * 1e4) / 1e4;
  return r == 0 ? 0.0 : r;  // no "-0.0" in files
}

Json PointJson(engine::Vector2 p) { return Json::array({RoundedNumber(p.x), RoundedNumber(p.y)}); }

Json PointsJson(const std::vector<engine::Vector2>& points) {
  Json a = Json::array();
  for (auto p : points) a.push_back(PointJson(p));
  return a;
}

// Canonical member order of levels, hints, gradients and catalogues: the catalogue's entry fields,
// the level's two flags, the figure's fields in their table's order, then the nested records'.
static const std::vector<std::string_view>& KeyOrder() {
  static const std::vector<std::string_view> order = [] {
    std::vector<std::string_view> keys = {"name",    "levels",        "level",     "isHardLevel",
                                          "lvlTime", "drawLineColor", "useSpline", "crossings"};
    // "useSpline" is already placed above, so the search keeps it from being listed twice. A field
    // added to the figure table gets its place here without further edits.
    for (const FigureField& f : kFigureFields)
      if (std::find(keys.begin(), keys.end(), f.name) == keys.end()) keys.push_back(f.name);
    keys.insert(keys.end(), {"speed", "waitTime", "jumpFactor", "position", "radius", "overrideCollider", "corners",
                             "points", "spline", "paths", "hint", "colorKeys", "alphaKeys", "color", "alpha", "time"});
    return keys;
  }();
  return order;
}

// An unknown key gets order.size(), one past the last known rank, which puts it after all the
// known ones.
static std::size_t KeyRank(const std::string& key) {
  const auto& order = KeyOrder();
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), key) - order.begin());
}

static std::vector<std::string> OrderedKeys(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    std::size_t ra = KeyRank(a), rb = KeyRank(b);
    // Known keys have distinct ranks, so the alphabetical comparison decides only between unknown
    // keys.
    return ra != rb ? ra < rb : a < b;
  });
  return keys;
}

static std::string OneLine(const Json& value) {
  if (value.is_array()) {
    std::string s = "[";
    for (std::size_t i = 0; i < value.size(); ++i) s += (i ? ", " : "") + OneLine(value[i]);
    return s + "]";
  }
  if (value.is_object()) {
    std::string s = "{";
    bool first = true;
    for (const auto& key : OrderedKeys(value)) {
      // The key goes through DumpJson as well, so that quotes and control characters in it are
      // escaped.
      s += (first ? "" : ", ") + engine::DumpJson(engine::Json(key)) + ": " + OneLine(value[key]);
      first = false;
    }
    return s + "}";
  }
  return engine::DumpJson(value);
}

static constexpr std::size_t kLineWidth = 100;

// `used` is the width already taken on the current line after the indentation, namely the key and
// its ": ", or 0 for an array element.
static void Write(const Json& value, std::size_t indent, std::size_t used, std::string& out) {
  std::string line = OneLine(value);
  bool container = value.is_array() || value.is_object();
  // Scalars and empty containers stay on one line whatever their width, and a non-empty top-level
  // container is broken up even if short. Otherwise the width decides: at indent 2, after
  // `"corners": ` (11 characters), a value of up to 87 fits. A following comma is not counted.
  if (!container || value.empty() || (indent > 0 && indent + used + line.size() <= kLineWidth)) {
    out += line;
    return;
  }
  std::string pad(indent + 2, ' ');
  if (value.is_array()) {
    out += "[\n";
    for (std::size_t i = 0; i < value.size(); ++i) {
      out += pad;
      Write(value[i], indent + 2, 0, out);
      out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + "]";
    return;
  }
  out += "{\n";
  auto keys = OrderedKeys(value);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::string head = engine::DumpJson(engine::Json(keys[i])) + ": ";
    // The head is written before the value, and its length is passed on so that the fit test sees
    // the real start column.
    out += pad + head;
    Write(value[keys[i]], indent + 2, head.size(), out);
    out += i + 1 < keys.size() ? ",\n" : "\n";
  }
  out += std::string(indent, ' ') + "}";
}

std::string FormatContentJson(const Json& value) {
  std::string out;
  Write(value, 0, 0, out);
  out += '\n';
  return out;
}

}  // namespace JsonFields

}  // namespace game
