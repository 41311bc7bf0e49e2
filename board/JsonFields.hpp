#pragma once
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.hpp"
#include "engine/Math.hpp"

namespace game {

// Typed reading of content files (levels, catalogues). Every reader names the field it reads by its
// path, e.g. "paths[3].points[1]", so a rejected file tells the designer exactly where to look.
namespace JsonFields {

class FieldError : public std::runtime_error {
 public:
  FieldError(std::string field, std::string problem);
  const std::string& field() const { return field_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string field_;
  std::string problem_;
};

std::string Member(std::string_view path, std::string_view key);
std::string Element(std::string_view path, std::size_t index);
// A short description of a JSON value for an error message: `"abc"`, `[1, 2]`, `an object`.
std::string Describe(const engine::Json& value);

const engine::Json& RequireObject(const engine::Json& value, std::string_view path);
const engine::Json& RequireArray(const engine::Json& value, std::string_view path);
// The member `key` of `object`, or nullptr when it is absent.
const engine::Json* Find(const engine::Json& object, std::string_view key);
const engine::Json& Require(const engine::Json& object, std::string_view key, std::string_view path);
void RejectUnknownMembers(const engine::Json& object, std::initializer_list<std::string_view> known,
                          std::string_view path);
void RejectUnknownMembers(const engine::Json& object, const std::vector<std::string_view>& known,
                          std::string_view path);

float Float(const engine::Json& value, std::string_view path);
bool Bool(const engine::Json& value, std::string_view path);
int Integer(const engine::Json& value, std::string_view path);
std::string String(const engine::Json& value, std::string_view path);
engine::Vector2 Point(const engine::Json& value, std::string_view path);
std::vector<engine::Vector2> Points(const engine::Json& value, std::string_view path, std::size_t minCount);

// Optional members: the fallback when absent, a typed value otherwise.
float OptionalFloat(const engine::Json& object, std::string_view key, std::string_view path, float fallback);
bool OptionalBool(const engine::Json& object, std::string_view key, std::string_view path, bool fallback);
std::string OptionalString(const engine::Json& object, std::string_view key, std::string_view path,
                           std::string fallback);

// Range checks on a value already read; `what` completes "expected ...".
void RequireAtLeast(float value, float minimum, std::string_view path);
void RequireAbove(float value, float minimum, std::string_view path);
void RequireWithin(float value, float low, float high, std::string_view path);

// Coordinates as written into content files: rounded to 1e-4 so files stay readable and stable.
engine::Json PointJson(engine::Vector2 p);
engine::Json PointsJson(const std::vector<engine::Vector2>& points);
double RoundedNumber(float value);

// Indented JSON text in which any array or object that fits on one line is kept on one line, and
// members follow the content files' canonical order (unknown keys after it, alphabetically).
std::string FormatContentJson(const engine::Json& value);

}  // namespace JsonFields

}  // namespace game
