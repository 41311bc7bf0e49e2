/*
 * Turns level JSON into a LevelFile and back. Reading checks member names first, then takes the
 * figure fields, corners, paths and hint in that order, because a path depends on useSpline and on
 * the number of corners, and because paths and hint draw on one shared allowance of points. A
 * failed check throws a FieldError, which ParseLevelFile turns into an Expected error, so its
 * callers see a message instead of that exception. Writing builds the JSON with ToJson and leaves
 * member order and line breaks to FormatContentJson.
 */
#include "board/LevelFile.hpp"

#include <cmath>
#include <fstream>
#include <variant>
#include <vector>

#include "engine/FileIo.hpp"

#include "board/GradientJson.hpp"
#include "board/JsonFields.hpp"

namespace game {

using engine::Expected;
using engine::Json;
using namespace JsonFields;

namespace {

// Called before the entries are read, so an oversized list is refused without building it.
void RequireCount(std::size_t count, std::size_t limit, const char* what, std::string_view path) {
  if (count > limit)
    throw FieldError(std::string(path),
                     std::to_string(count) + " " + what + "; a level holds at most " + std::to_string(limit));
}

// A point exactly on the limit is accepted. The message shows the coordinates rounded to four
// decimals.
void RequireInBounds(engine::Vector2 p, const std::string& path) {
  if (std::fabs(p.x) > kMaxLevelCoordinate || std::fabs(p.y) > kMaxLevelCoordinate)
    throw FieldError(path, "point " + Describe(PointJson(p)) + " is outside [-" +
                               std::to_string(int(kMaxLevelCoordinate)) + ", " +
                               std::to_string(int(kMaxLevelCoordinate)) + "] in x or y");
}

// `budget` is the number of points the level may still add, and it is shared between calls. With
// 10 left, an array of 4 leaves 6, and a following array of 7 is refused.
std::vector<engine::Vector2> BoundedPoints(const Json& value, const std::string& path, std::size_t minCount,
                                           std::size_t& budget) {
  // Comparing before the subtraction below keeps the unsigned budget from wrapping. A value that
  // is not an array passes this test and gets its type error from Points.
  if (value.is_array() && value.size() > budget)
    throw FieldError(path, "brings the level past " + std::to_string(kMaxLevelPoints) +
                               " points in all; a level holds at most " + std::to_string(kMaxLevelPoints));
  auto points = Points(value, path, minCount);
  for (std::size_t i = 0; i < points.size(); ++i) RequireInBounds(points[i], Element(path, i));
  budget -= points.size();
  return points;
}

// Merges several lambdas into one object whose call operators overload each other, so std::visit
// picks the lambda that matches the type of the member pointer.
template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};
// Lets the compiler deduce the lambda types from Overloaded{...}.
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

// The field's name serves as the path because figure fields sit at the top level of the file.
void RequireBound(float value, const FigureField& field) {
  switch (field.bound) {
    case FieldBound::Any:
      break;
    case FieldBound::AtLeastZero:
      RequireAtLeast(value, 0, field.name);
      break;
    case FieldBound::AboveZero:
      RequireAbove(value, 0, field.name);
      break;
  }
}

// An absent field keeps the default it already holds.
void ReadFigureFields(const Json& json, FigureFields& fields) {
  // The table supplies both the JSON name and the member to fill, so a new field of one of the
  // three types needs only a table entry to be read, written and accepted as known.
  for (const FigureField& f : kFigureFields)
    std::visit(Overloaded{[&](bool FigureFields::*m) { fields.*m = OptionalBool(json, f.name, "", fields.*m); },
                          [&](float FigureFields::*m) {
                            // The checks below run on whatever the field now holds, so a default
                            // must satisfy its own bound too.
                            fields.*m = OptionalFloat(json, f.name, "", fields.*m);
                            // The size limit applies to both signs, and the field's own bound then
                            // narrows it: edgeOffset may be -1, while a drawLineWidth of 0 passes
                            // here and fails the next check.
                            RequireWithin(fields.*m, -kMaxLevelSize, kMaxLevelSize, f.name);
                            RequireBound(fields.*m, f);
                          },
                          [&](engine::Gradient FigureFields::*m) {
                            if (const Json* v = Find(json, f.name)) fields.*m = ReadGradient(*v, f.name);
                          }},
               f.member);
}

// Writes the whole table, fields still at their defaults included, so a saved level does not
// change if a default does.
void WriteFigureFields(const FigureFields& fields, Json& json) {
  for (const FigureField& f : kFigureFields) {
    // Indexing creates the member as null, and the lambda chosen by the visit then fills it
    // through this reference.
    Json& out = json[std::string(f.name)];
    std::visit(Overloaded{[&](bool FigureFields::*m) { out = fields.*m; },
                          [&](float FigureFields::*m) { out = RoundedNumber(fields.*m); },
                          [&](engine::Gradient FigureFields::*m) { out = GradientToJson(fields.*m); }},
               f.member);
  }
}

// The accepted top-level names, built once on first use. A new top-level member outside the figure
// table must be added here, or ReadLevel rejects files that carry it.
const std::vector<std::string_view>& LevelMembers() {
  static const std::vector<std::string_view> members = [] {
    std::vector<std::string_view> names = {"name", "corners", "paths", "hint", "crossings"};
    for (const FigureField& f : kFigureFields) names.push_back(f.name);
    return names;
  }();
  return members;
}

LevelCorner ReadCorner(const Json& value, const std::string& path) {
  RequireObject(value, path);
  RejectUnknownMembers(value, {"position", "radius", "overrideCollider"}, path);
  LevelCorner corner;
  corner.position = Point(Require(value, "position", path), Member(path, "position"));
  RequireInBounds(corner.position, Member(path, "position"));
  corner.radius = OptionalFloat(value, "radius", path, corner.radius);
  // The range check below admits 0, so this one is what excludes it; the other adds the upper
  // limit.
  RequireAbove(corner.radius, 0, Member(path, "radius"));
  RequireWithin(corner.radius, 0, kMaxLevelSize, Member(path, "radius"));
  corner.overrideCollider = OptionalBool(value, "overrideCollider", path, false);
  return corner;
}

// useSpline and cornerCount come from parts of the level already read; pointBudget is reduced by
// the points this edge takes.
LevelPath ReadPath(const Json& value, const std::string& path, bool useSpline, int cornerCount,
                   std::size_t& pointBudget) {
  RequireObject(value, path);
  RejectUnknownMembers(value, {"corners", "points", "spline"}, path);
  LevelPath edge;
  std::string cornersPath = Member(path, "corners");
  const Json& corners = Require(value, "corners", path);
  if (!corners.is_array() || corners.size() != 2)
    throw FieldError(cornersPath, "expected two corner indices [i, j]; got " + Describe(corners));
  for (std::size_t k = 0; k < 2; ++k) {
    std::string field = Element(cornersPath, k);
    int index = Integer(corners[k], field);
    // Indices count from 0: with 3 corners, 0 to 2 are valid and 3 is refused. Later code can then
    // index the corner list without checking again.
    if (index < 0 || index >= cornerCount)
      throw FieldError(field, "corner index " + std::to_string(index) + " is out of range (the level has " +
                                  std::to_string(cornerCount) + " corners)");
    edge.corners[k] = index;
  }
  // An edge from a corner to itself is refused, but two edges may join the same pair of corners.
  if (edge.corners[0] == edge.corners[1])
    throw FieldError(cornersPath, "an edge needs two distinct corners; both are " + std::to_string(edge.corners[0]));

  std::string_view key = useSpline ? "spline" : "points";
  std::string_view other = useSpline ? "points" : "spline";
  // The wrong member is an error even when the right one is also present; otherwise its points
  // would be dropped without a word. It is tested first so that the designer reads this
  // explanation and not "missing".
  if (Find(value, other))
    throw FieldError(Member(path, other), useSpline ? "the level uses splines (useSpline is true): give the edge's "
                                                      "control points under \"spline\""
                                                    : "the level does not use splines (useSpline is false): give "
                                                      "the edge's points under \"points\"");
  // Two points are the least an edge may have, in either form.
  edge.points = BoundedPoints(Require(value, key, path), Member(path, key), 2, pointBudget);
  return edge;
}

// Unlike an edge, a hint may carry both "points" and "spline", and its own useSpline does not
// decide which of them is accepted.
LevelHint ReadHint(const Json& value, std::size_t& pointBudget) {
  const std::string path = "hint";
  RequireObject(value, path);
  RejectUnknownMembers(value, {"points", "spline", "speed", "waitTime", "jumpFactor", "useSpline"}, path);
  LevelHint hint;
  // A minimum of 0 lets either list be empty, and the test after both reads demands that at least
  // one is not. Both lists count against what the paths have left of the budget.
  if (const Json* points = Find(value, "points")) hint.points = BoundedPoints(*points, "hint.points", 0, pointBudget);
  if (const Json* spline = Find(value, "spline")) hint.spline = BoundedPoints(*spline, "hint.spline", 0, pointBudget);
  if (hint.points.empty() && hint.spline.empty())
    throw FieldError(path, "a hint needs its route under \"points\" or \"spline\"");
  hint.speed = OptionalFloat(value, "speed", path, hint.speed);
  // For a negative speed this gives the plainer "expected at least 0"; the range check after it
  // matters for the upper limit.
  RequireAtLeast(hint.speed, 0, "hint.speed");
  RequireWithin(hint.speed, 0, kMaxLevelSize, "hint.speed");
  hint.waitTime = OptionalFloat(value, "waitTime", path, hint.waitTime);
  RequireAtLeast(hint.waitTime, 0, "hint.waitTime");
  RequireWithin(hint.waitTime, 0, kMaxLevelSize, "hint.waitTime");
  hint.jumpFactor = OptionalFloat(value, "jumpFactor", path, hint.jumpFactor);
  // Unlike speed and waitTime, this may be negative.
  RequireWithin(hint.jumpFactor, -kMaxLevelSize, kMaxLevelSize, "hint.jumpFactor");
  hint.useSpline = OptionalBool(value, "useSpline", path, false);
  return hint;
}

LevelFile ReadLevel(const Json& json) {
  if (!json.is_object()) throw FieldError("(top level)", "expected a level object; got " + Describe(json));
  RejectUnknownMembers(json, LevelMembers(), "");
  LevelFile level;
  level.name = OptionalString(json, "name", "", "");
  level.crossings = OptionalBool(json, "crossings", "", false);
  // Has to come before the paths, since ReadPath is given level.useSpline.
  ReadFigureFields(json, level);

  std::size_t pointBudget = kMaxLevelPoints;
  // An absent list leaves the level without corners. That is accepted, but any path would then
  // fail its index check against a count of 0.
  if (const Json* corners = Find(json, "corners")) {
    RequireArray(*corners, "corners");
    RequireCount(corners->size(), kMaxLevelCorners, "corners", "corners");
    for (std::size_t i = 0; i < corners->size(); ++i)
      level.corners.push_back(ReadCorner((*corners)[i], Element("corners", i)));
  }
  if (const Json* paths = Find(json, "paths")) {
    RequireArray(*paths, "paths");
    RequireCount(paths->size(), kMaxLevelEdges, "edges", "paths");
    for (std::size_t i = 0; i < paths->size(); ++i)
      level.paths.push_back(ReadPath((*paths)[i], Element("paths", i), level.useSpline,
                                     static_cast<int>(level.corners.size()), pointBudget));
  }
  if (const Json* hint = Find(json, "hint")) level.hint = ReadHint(*hint, pointBudget);
  return level;
}

}  // namespace

// Catches only FieldError; other exceptions pass through to the caller. The error text reads
// source, path, problem, as in "a.json: paths[0].corners: missing".
Expected<LevelFile> ParseLevelFile(const Json& json, std::string_view sourceName) {
  try {
    return ReadLevel(json);
  } catch (const FieldError& e) {
    return Expected<LevelFile>::Error(std::string(sourceName) + ": " + e.what());
  }
}

Expected<LevelFile> LoadLevelFile(const std::filesystem::path& path) {
  auto json = engine::ReadJsonFile(path);
  // A read error is passed on as it came, without adding the path that ParseLevelFile puts before
  // its own messages.
  if (!json) return Expected<LevelFile>::Error(json.error());
  return ParseLevelFile(*json, path.string());
}

// The name, the two kinds of override flag and the hint are left out when they hold what the
// reader assumes for an absent member, which keeps files short without changing what they load as.
Json ToJson(const LevelFile& level) {
  Json j = Json::object();
  if (!level.name.empty()) j["name"] = level.name;
  if (level.crossings) j["crossings"] = true;
  WriteFigureFields(level, j);

  Json corners = Json::array();
  for (const auto& c : level.corners) {
    Json corner = {{"position", PointJson(c.position)}, {"radius", RoundedNumber(c.radius)}};
    if (c.overrideCollider) corner["overrideCollider"] = true;
    corners.push_back(corner);
  }
  j["corners"] = corners;

  Json paths = Json::array();
  // The key follows useSpline just as ReadPath demands, so the flag and the paths in a written
  // file agree.
  for (const auto& p : level.paths)
    paths.push_back(
        {{"corners", {p.corners[0], p.corners[1]}}, {level.useSpline ? "spline" : "points", PointsJson(p.points)}});
  j["paths"] = paths;

  if (level.hint) {
    const LevelHint& h = *level.hint;
    Json hint = {{"speed", RoundedNumber(h.speed)},
                 {"waitTime", RoundedNumber(h.waitTime)},
                 {"jumpFactor", RoundedNumber(h.jumpFactor)}};
    if (h.useSpline) hint["useSpline"] = true;
    // Empty lists are omitted; the reader treats an absent list and an empty one alike.
    if (!h.points.empty()) hint["points"] = PointsJson(h.points);
    if (!h.spline.empty()) hint["spline"] = PointsJson(h.spline);
    j["hint"] = hint;
  }
  return j;
}

std::string LevelFileText(const LevelFile& level) { return FormatContentJson(ToJson(level)); }

// Writes the same text that LevelFileText returns and passes the outcome of the write back
// unchanged.
engine::Expected<bool> SaveLevelFile(const std::filesystem::path& path, const LevelFile& level) {
  return engine::WriteFileAtomically(path, LevelFileText(level));
}

}  // namespace game
