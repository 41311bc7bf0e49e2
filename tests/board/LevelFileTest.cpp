/*
 * Checks that level JSON turns into a LevelFile and back without loss, and that bad input is
 * refused with a message naming the file and the field. Most tests edit a small JSON document and
 * hand it to Parse, which returns a level or an error text; the gradient tests call ReadGradient
 * directly, where a refusal is a thrown JsonFields::FieldError. The writing tests go the other
 * way, through ToJson, LevelFileText and SaveLevelFile, and read the result again to compare. The
 * tests share no changing data, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "board/GradientJson.hpp"
#include "board/JsonFields.hpp"
#include "board/LevelFile.hpp"

using namespace game;

using engine::Color;
using engine::Gradient;
using engine::Json;

namespace {

// Two corners and one straight edge; tests change one field at a time.
Json MinimalLevel() {
  // Optional fields are left out on purpose, so a test that adds nothing sees the defaults. The
  // path uses "points", so switching on "useSpline" alone makes this document invalid;
  // SplineLevelRejectsPointsKey relies on that.
  return Json::parse(R"({
    "corners": [{"position": [0, 0]}, {"position": [2, 0]}],
    "paths": [{"corners": [0, 1], "points": [[0, 0], [2, 0]]}]
  })");
}

// LevelFileErrorTest looks for this fixed name in the messages, so the two must change together.
engine::Expected<LevelFile> Parse(const Json& json) { return ParseLevelFile(json, "levels/test.json"); }

}  // namespace

// The level-wide cornerRadius defaults to 0 while the radius of a single corner defaults to 0.5;
// they are separate fields. The ASSERT on the result comes first because the lines after it reach
// into the level, which a failed parse does not have.
TEST(LevelFileTest, OmittedFieldsTakeTheDefaultsOfAFreshComponent) {
  auto level = Parse(MinimalLevel());
  ASSERT_TRUE(level) << level.error();
  EXPECT_FALSE(level->useSpline);
  EXPECT_FLOAT_EQ(level->edgeMidpointOffset, 0.5f);
  EXPECT_FLOAT_EQ(level->edgeJumpDistance, 1.0f);
  EXPECT_FLOAT_EQ(level->edgeOffset, 0.0f);
  EXPECT_FLOAT_EQ(level->cornerRadius, 0.0f);
  EXPECT_FLOAT_EQ(level->edgeRadius, 0.22f);
  EXPECT_FLOAT_EQ(level->levelLineWidth, 0.4f);
  EXPECT_FLOAT_EQ(level->drawLineWidth, 0.5f);
  EXPECT_FLOAT_EQ(level->cameraSize, 10.0f);
  EXPECT_FLOAT_EQ(level->cameraSizeComp, 10.0f);
  EXPECT_EQ(level->levelLineGradient, Gradient());
  EXPECT_EQ(level->failLineGradient, Gradient());
  EXPECT_FALSE(level->crossings);
  EXPECT_FALSE(level->hint.has_value());
  EXPECT_TRUE(level->name.empty());
  // The size is asserted before corners[1] is read, since indexing past the end of a vector is
  // undefined.
  ASSERT_EQ(level->corners.size(), 2u);
  EXPECT_FLOAT_EQ(level->corners[1].radius, 0.5f);
  EXPECT_FALSE(level->corners[1].overrideCollider);
  ASSERT_EQ(level->paths.size(), 1u);
  // The extra parentheses keep the comma in the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ(level->paths[0].corners, (std::array<int, 2>{0, 1}));
  EXPECT_EQ(level->paths[0].points[1], engine::Vector2(2, 0));
}

// A route alone makes a valid hint; the other hint fields fall back to defaults.
TEST(LevelFileTest, HintDefaultsAndRouteChoice) {
  Json json = MinimalLevel();
  json["hint"] = Json::parse(R"({"points": [[0, 0], [2, 0]]})");
  auto level = Parse(json);
  ASSERT_TRUE(level) << level.error();
  ASSERT_TRUE(level->hint);
  EXPECT_FLOAT_EQ(level->hint->speed, 0.0f);
  EXPECT_FLOAT_EQ(level->hint->waitTime, 0.0f);
  EXPECT_FLOAT_EQ(level->hint->jumpFactor, 0.8f);
  EXPECT_FALSE(level->hint->useSpline);
  // The argument says whether the figure uses splines. With that and the hint's own flag both
  // false, Route gives the two entries of "points".
  EXPECT_EQ(level->hint->Route(false).size(), 2u);
  // A figure that uses splines makes the hint play its spline, which this hint does not have.
  EXPECT_TRUE(level->hint->Route(true).empty());
}

// The key in the file differs, but the control points land in the same points member that straight
// levels use.
TEST(LevelFileTest, SplineLevelsReadControlPointsUnderSpline) {
  auto level = Parse(Json::parse(R"({
    "useSpline": true,
    "corners": [{"position": [0, 0]}, {"position": [2, 0]}],
    "paths": [{"corners": [1, 0], "spline": [[2, 0], [1.5, 0.5], [1, 0.7], [0.5, 0.5], [0, 0]]}]
  })"));
  ASSERT_TRUE(level) << level.error();
  EXPECT_TRUE(level->useSpline);
  EXPECT_EQ(level->paths[0].points.size(), 5u);
  // The corner order is kept as written and not sorted: this path runs from corner 1 to corner 0,
  // as its first control point (2, 0) shows.
  EXPECT_EQ(level->paths[0].corners, (std::array<int, 2>{1, 0}));
}

// One row of the table: a single edit to a valid level and the complaint it must cause. The
// members point at string literals, which live as long as the program, so rows can be copied
// freely.
struct BadLevelCase {
  // Also becomes the test's name, so labels must still differ after spaces and punctuation have
  // turned into underscores.
  const char* label;
  const char* pointer;   // JSON pointer of the member to replace, "" to replace the whole document
  const char* value;     // JSON text; "DELETE" removes the member
  const char* expected;  // substring of the message, field included
};

class LevelFileErrorTest : public testing::TestWithParam<BadLevelCase> {};

// Each row starts from a valid two-path level, so the one edit is what the parser has to complain
// about.
TEST_P(LevelFileErrorTest, NamesFileAndField) {
  const BadLevelCase& c = GetParam();
  Json json = MinimalLevel();
  // The second path lets rows check that messages carry the real index and not just 0. Its middle
  // point gives rows a points[1] that is not an end point.
  json["paths"].push_back(Json::parse(R"({"corners": [1, 0], "points": [[2, 0], [1, 1], [0, 0]]})"));
  Json::json_pointer pointer(c.pointer);
  // DELETE is not valid JSON, so it cannot be mistaken for a replacement value. Erasing goes
  // through the parent object, and at() throws if that parent is absent, which exposes a mistyped
  // pointer. Assigning through the pointer instead creates an absent member, which is how rows add
  // "/hint" or a misspelt field; the empty pointer replaces the whole document.
  if (std::string(c.value) == "DELETE")
    json.at(pointer.parent_pointer()).erase(pointer.back());
  else
    json[pointer] = Json::parse(c.value);
  auto level = Parse(json);
  ASSERT_FALSE(level) << c.label;
  // Only part of the message is compared, so its wording after the expected text may change
  // without breaking a row.
  EXPECT_NE(level.error().find("levels/test.json: "), std::string::npos) << level.error();
  EXPECT_NE(level.error().find(c.expected), std::string::npos) << c.label << ": " << level.error();
}

// Values are JSON text, so a JSON string needs its own quotes inside the raw literal. The expected
// wording tells the bounds apart: "more than 0" refuses zero, as for widths, while "at least 0"
// accepts it, as for edgeRadius. Index 7 is out of range because the level has two corners, 0 and
// 1. 4294967295 is 2^32 - 1, which does not fit a 32-bit int and would turn into -1 if cut down to
// one.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelFileErrorTest,
    testing::Values(
        BadLevelCase{"point with one number", "/paths/1/points/1", "[1]",
                     "paths[1].points[1]: expected a point [x, y]"},
        BadLevelCase{"point not numbers", "/paths/1/points/0", R"(["a", 0])", "paths[1].points[0]: expected a point"},
        BadLevelCase{"one point", "/paths/0/points", "[[0, 0]]", "paths[0].points: expected at least 2 points"},
        BadLevelCase{"points missing", "/paths/1/points", "DELETE", "paths[1].points: missing"},
        BadLevelCase{"corner out of range", "/paths/1/corners/0", "7",
                     "paths[1].corners[0]: corner index 7 is out of range"},
        BadLevelCase{"negative corner", "/paths/1/corners/1", "-1", "paths[1].corners[1]: corner index -1"},
        // 2^64 - 1 would wrap to -1 on the way to an int.
        BadLevelCase{"corner past 64 bits", "/paths/1/corners/1", "18446744073709551615",
                     "paths[1].corners[1]: integer out of range"},
        BadLevelCase{"corner past 32 bits", "/paths/1/corners/1", "4294967295",
                     "paths[1].corners[1]: integer out of range"},
        BadLevelCase{"same corner twice", "/paths/1/corners", "[1, 1]",
                     "paths[1].corners: an edge needs two distinct corners"},
        BadLevelCase{"three corners", "/paths/0/corners", "[0, 1, 0]", "paths[0].corners: expected two corner indices"},
        BadLevelCase{"corner index not integer", "/paths/0/corners/0", "0.5",
                     "paths[0].corners[0]: expected an integer"},
        BadLevelCase{"spline in a straight level", "/paths/0/spline", "[[0, 0], [2, 0]]",
                     "paths[0].spline: the level does not use splines"},
        BadLevelCase{"corner position", "/corners/1/position", "[1, 2, 3]", "corners[1].position: expected a point"},
        BadLevelCase{"corner radius", "/corners/0/radius", "0", "corners[0].radius: expected more than 0"},
        BadLevelCase{"override flag type", "/corners/0/overrideCollider", "1",
                     "corners[0].overrideCollider: expected true or false"},
        BadLevelCase{"useSpline type", "/useSpline", R"("yes")", "useSpline: expected true or false"},
        BadLevelCase{"width", "/levelLineWidth", "-0.1", "levelLineWidth: expected more than 0"},
        BadLevelCase{"camera size type", "/cameraSize", R"("big")", "cameraSize: expected a number"},
        BadLevelCase{"jump distance", "/edgeJumpDistance", "0", "edgeJumpDistance: expected more than 0"},
        BadLevelCase{"midpoint offset", "/edgeMidpointOffset", "-0.1", "edgeMidpointOffset: expected at least 0"},
        BadLevelCase{"edge radius", "/edgeRadius", "-1", "edgeRadius: expected at least 0"},
        BadLevelCase{"drawn width", "/drawLineWidth", "0", "drawLineWidth: expected more than 0"},
        BadLevelCase{"zoomed camera size", "/cameraSizeComp", "0", "cameraSizeComp: expected more than 0"},
        BadLevelCase{"corner radius type", "/cornerRadius", "true", "cornerRadius: expected a number"},
        BadLevelCase{"edge offset type", "/edgeOffset", "null", "edgeOffset: expected a number"},
        BadLevelCase{"drawn gradient", "/drawLineGradient", "7", "drawLineGradient: "},
        BadLevelCase{"complete gradient", "/completeLineGradient", R"("#12")", "completeLineGradient: "},
        BadLevelCase{"crossings type", "/crossings", "0", "crossings: expected true or false"},
        BadLevelCase{"paths not array", "/paths", "{}", "paths: expected an array"},
        BadLevelCase{"unknown field", "/edgeJumpDistnace", "1", "edgeJumpDistnace: unknown field"},
        BadLevelCase{"bad gradient colour", "/failLineGradient", R"("red")", "failLineGradient: expected a colour"},
        BadLevelCase{"gradient key time", "/levelLineGradient", R"({"colorKeys": [{"color": "#FFFFFF", "time": 2}]})",
                     "levelLineGradient.colorKeys[0].time: expected a value in [0, 1]"},
        BadLevelCase{"hint without route", "/hint", R"({"speed": 3})", "hint: a hint needs its route"},
        BadLevelCase{"hint negative speed", "/hint", R"({"points": [[0, 0], [2, 0]], "speed": -1})",
                     "hint.speed: expected at least 0"},
        BadLevelCase{"hint point", "/hint", R"({"points": [[0, 0], [2]]})", "hint.points[1]: expected a point"},
        BadLevelCase{"not an object", "", "[1, 2]", "(top level): expected a level object"},
        BadLevelCase{"corner far away", "/corners/1/position", "[0, -2000]",
                     "corners[1].position: point [0.0, -2000.0] is outside [-1000, 1000] in x or y"},
        BadLevelCase{"point far away", "/paths/0/points/1", "[1e30, 0]", "paths[0].points[1]: point"},
        BadLevelCase{"camera size huge", "/cameraSize", "1e9", "cameraSize: expected a value in [-1000, 1000]"},
        BadLevelCase{"hint waits for ever", "/hint", R"({"points": [[0, 0], [2, 0]], "waitTime": 1e20})",
                     "hint.waitTime: expected a value in [0, 1000]"},
        BadLevelCase{"deep value described shortly", "/corners/0", "[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]",
                     "corners[0]: expected an object; got an array of 1 value"}),
    [](const testing::TestParamInfo<BadLevelCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "one point"
      // becomes "one_point".
      std::string name;
      // The cast matters because isalnum is undefined for negative values, which a plain char can
      // hold.
      for (char ch : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// Each row goes past one limit while the other counts stay within theirs; the last parse sits
// exactly on all three limits and must pass.
TEST(LevelFileTest, ALevelHoldsABoundedNumberOfCornersEdgesAndPoints) {
  // Lays the corners out in rows of 40 so that no two share a position: corner 41 is at (1, 1).
  // Even corner 500 is only at (20, 12), well inside the coordinate limit, so the count is the
  // sole thing wrong.
  auto corners = [](std::size_t n) {
    Json a = Json::array();
    for (std::size_t i = 0; i < n; ++i) a.push_back({{"position", {float(i % 40), float(i / 40)}}});
    return a;
  };
  // All edges join corners 0 and 1 and repeat the same line. The parser accepts such duplicates,
  // and also a line that does not end on its corner; judging the figure's shape is not its job.
  auto edges = [](std::size_t n, std::size_t points) {
    Json a = Json::array();
    Json line = Json::array();
    for (std::size_t i = 0; i < points; ++i) line.push_back({0, float(i)});
    for (std::size_t i = 0; i < n; ++i) a.push_back({{"corners", {0, 1}}, {"points", line}});
    return a;
  };
  // The point limit counts the whole level. With 201 points per edge, 99 edges hold 19899 points
  // and the hundredth brings the total to 20100, so the message names paths[99]. The expected
  // texts spell out the limits, so changing a constant means changing them too.
  struct Case {
    Json corners, paths;
    std::string expected;
  } cases[] = {
      {corners(kMaxLevelCorners + 1), Json::array(), "corners: 501 corners; a level holds at most 500"},
      {corners(2), edges(kMaxLevelEdges + 1, 2), "paths: 1001 edges; a level holds at most 1000"},
      {corners(2), edges(100, 201), "paths[99].points: brings the level past 20000 points in all"},
  };
  for (const auto& c : cases) {
    auto level = Parse({{"corners", c.corners}, {"paths", c.paths}});
    ASSERT_FALSE(level) << c.expected;
    EXPECT_NE(level.error().find(c.expected), std::string::npos) << level.error();
  }
  // 1000 edges of 20 points make exactly 20000, which shows that the limits are inclusive.
  auto atTheLimit = Parse({{"corners", corners(kMaxLevelCorners)}, {"paths", edges(kMaxLevelEdges, 20)}});
  EXPECT_TRUE(atTheLimit) << atTheLimit.error();
}

// Error messages quote the offending value, so its description must stay short however large or
// deeply nested the value is.
TEST(JsonFieldsTest, DescribeLooksAtOneLevelOnly) {
  Json wide = Json::array();
  for (int i = 0; i < 100000; ++i) wide.push_back(i);
  Json deep = Json::array();
  // Json::array makes sure each pass wraps the value in a new one-element array. Sixty passes
  // around the empty array give 61 levels.
  for (int i = 0; i < 60; ++i) deep = Json::array({deep});
  struct Case {
    Json value;
    std::string text;
  } cases[] = {
      {wide, "an array of 100000 values"},
      {deep, "an array of 1 value"},
      {Json::parse("[1, 2.5, true]"), "[1, 2.5, true]"},
      {Json::object(), "an object"},
      {Json(std::string(300, 'x')), "\"" + std::string(36, 'x') + "..."},
      {Json("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
            "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"),
       "\"" +
           std::string("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
                       "\u00e9\u00e9\u00e9") +
           "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonFields::Describe(c.value), c.text);
}

// The counterpart of the table's "spline in a straight level" row: the flag decides which of the
// two keys a path may use.
TEST(LevelFileTest, SplineLevelRejectsPointsKey) {
  Json json = MinimalLevel();
  json["useSpline"] = true;
  auto level = Parse(json);
  ASSERT_FALSE(level);
  EXPECT_NE(level.error().find("paths[0].points: the level uses splines"), std::string::npos) << level.error();
}

// The second argument of ReadGradient is the field path that error messages start with.
TEST(GradientJsonTest, ReadsTheThreeForms) {
  Gradient solid = ReadGradient(Json("#FF0000"), "g");
  EXPECT_EQ(solid.Evaluate(0.5f), (Color{1, 0, 0, 1}));

  // The last two hex digits are alpha: 0x80 is 128 of 255, about 0.502, so comparing with 0.5
  // would fail at this tolerance.
  Gradient translucent = ReadGradient(Json("#00FF0080"), "g");
  EXPECT_NEAR(translucent.Evaluate(0.3f).a, 128.0f / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(translucent.Evaluate(0.3f).g, 1.0f);

  Gradient keyed = ReadGradient(Json::parse(R"({
      "colorKeys": [{"color": "#000000", "time": 0}, {"color": "#FFFFFF", "time": 1}],
      "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]})"),
                                "g");
  // Halfway between the keys, colour has risen from 0 to 0.5 and alpha has fallen from 1 to 0.5;
  // the two key lists are evaluated independently.
  Color mid = keyed.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-6);
  EXPECT_NEAR(mid.a, 0.5f, 1e-6);

  // Without alphaKeys the gradient is opaque, here even at time 1, past its only colour key.
  Gradient opaque = ReadGradient(Json::parse(R"({"colorKeys": [{"color": "#336699", "time": 0}]})"), "g");
  EXPECT_FLOAT_EQ(opaque.Evaluate(1).a, 1.0f);
}

TEST(GradientJsonTest, RejectsMalformedGradients) {
  // The expected texts show how the path grows from "g" down to the faulty member, such as
  // g.colorKeys[0].time. Colour keys refuse the eight-digit form, since alpha has its own key
  // list.
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"("#12345")", "g: expected a colour"},
      {R"(12)", "g: expected a colour \"#RRGGBB\" or a gradient object"},
      {R"({"colorKeys": []})", "g.colorKeys: expected at least 1 colour key"},
      {R"({"alphaKeys": []})", "g.colorKeys: missing"},
      {R"({"colorKeys": [{"color": "#FFFFFF80", "time": 0}]})", "g.colorKeys[0].color: a colour key takes \"#RRGGBB\""},
      {R"({"colorKeys": [{"color": "#FFFFFF"}]})", "g.colorKeys[0].time: missing"},
      {R"({"colorKeys": [{"color": "#FFFFFF", "time": 0}], "alphaKeys": [{"alpha": 1.5, "time": 0}]})",
       "g.alphaKeys[0].alpha: expected a value in [0, 1]"},
      {R"({"colorKeys": [{"color": "#FFFFFF", "time": 0}], "colour": 1})", "g.colour: unknown field"},
      {R"({"colorKeys": [5]})", "g.colorKeys[0]: expected an object"},
      {R"({"colorKeys": [{"color": "#FFFFFF", "time": 0}], "alphaKeys": [5]})", "g.alphaKeys[0]: expected an object"},
      {R"({"colorKeys": [{"color": "#FFFFFF", "time": 0}], "alphaKeys": 5})", "g.alphaKeys: expected an array"},
  };
  for (const auto& c : cases) {
    // A gradient that is wrongly accepted reaches ADD_FAILURE, which records the row and lets the
    // loop go on. An exception of another type is not caught here and fails the test.
    try {
      ReadGradient(Json::parse(c.json), "g");
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const JsonFields::FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.json << ": " << e.what();
    }
  }
}

TEST(GradientJsonTest, WritesSolidColoursShortAndKeysInFull) {
  // An opaque solid colour is written with six digits; the next line shows that alpha is added
  // only when it is needed.
  EXPECT_EQ(GradientToJson(Gradient(*Color::FromHex("#4CD964"))), Json("#4CD964"));
  EXPECT_EQ(GradientToJson(Gradient(*Color::FromHex("#4CD96480"))), Json("#4CD96480"));
  // Black, white and an alpha of 0.5 survive the trip through hex and decimal exactly, so the
  // comparison with == at the end is fair.
  Gradient keyed({{Color::black(), 0}, {Color::white(), 1}}, {{1, 0}, {0.5f, 1}});
  Json j = GradientToJson(keyed);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["colorKeys"][1]["color"], "#FFFFFF");
  EXPECT_EQ(ReadGradient(j, "g"), keyed);
}

// The top-level settings all differ from their defaults, so a field lost on the way would come
// back with a visibly different value.
TEST(LevelFileTest, ToJsonRoundTripsEveryField) {
  auto level = Parse(Json::parse(R"({
    "name": "lens", "useSpline": true, "crossings": true,
    "edgeMidpointOffset": 0.4, "edgeJumpDistance": 0.55, "edgeOffset": -0.1, "cornerRadius": 0.3,
    "edgeRadius": 0.2, "levelLineWidth": 0.35, "drawLineWidth": 0.45, "cameraSize": 11, "cameraSizeComp": 9.5,
    "levelLineGradient": "#D9D9D9", "drawLineGradient": "#4FA3FF80", "completeLineGradient": "#3DD68C",
    "failLineGradient": {"colorKeys": [{"color": "#FF0000", "time": 0}, {"color": "#880000", "time": 1}],
                         "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0.25, "time": 1}]},
    "corners": [{"position": [-2, 0], "radius": 0.7, "overrideCollider": true}, {"position": [2, 0]}],
    "paths": [{"corners": [0, 1], "spline": [[-2, 0], [0, 1.5], [2, 0]]},
              {"corners": [1, 0], "spline": [[2, 0], [-2, 0]]}],
    "hint": {"spline": [[-2, 0], [0, 1.5], [2, 0], [-2, 0]], "speed": 3.5, "waitTime": 1, "jumpFactor": 0.6,
             "useSpline": true}
  })"));
  ASSERT_TRUE(level) << level.error();
  // Goes through the written text and not just the Json value, so the formatter is covered too.
  auto again = ParseLevelFile(Json::parse(LevelFileText(*level)), "again");
  ASSERT_TRUE(again) << again.error();
  // Comparing two ToJson results cannot reveal a field that ToJson leaves out, because it would be
  // absent from both. The checks below therefore look at the members themselves.
  EXPECT_EQ(ToJson(*again), ToJson(*level));
  EXPECT_EQ(again->name, "lens");
  EXPECT_TRUE(again->crossings);
  EXPECT_FLOAT_EQ(again->edgeOffset, -0.1f);
  EXPECT_TRUE(again->corners[0].overrideCollider);
  EXPECT_FLOAT_EQ(again->corners[0].radius, 0.7f);
  EXPECT_EQ(again->failLineGradient, level->failLineGradient);
  EXPECT_FLOAT_EQ(again->failLineGradient.Evaluate(1).a, 0.25f);
  ASSERT_TRUE(again->hint);
  EXPECT_TRUE(again->hint->useSpline);
  EXPECT_FLOAT_EQ(again->hint->jumpFactor, 0.6f);
  EXPECT_EQ(again->hint->spline.size(), 4u);
  // The route was given under "spline", and the round trip must not make it appear under "points"
  // as well.
  EXPECT_TRUE(again->hint->points.empty());
}

// Reading a shipped figure and writing it again gives the file as it is on disk.
TEST(LevelFileTest, EveryShippedFigureWritesBackByteForByte) {
  // Counts the files compared, because a loop over an empty folder would pass without testing
  // anything.
  int files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(ONELINE_SOURCE_DIR) / "levels" / "figures")) {
    if (entry.path().extension() != ".json") continue;
    // Binary mode keeps line endings untranslated, which a byte-for-byte comparison needs.
    std::ifstream in(entry.path(), std::ios::binary);
    // The parentheses around the first iterator stop the line from being read as a function
    // declaration.
    const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto level = LoadLevelFile(entry.path());
    // Ends the test on a file that does not load, since the next line needs the level; a mere text
    // difference lets the loop go on to the other figures.
    ASSERT_TRUE(level) << level.error();
    EXPECT_EQ(LevelFileText(*level), onDisk) << entry.path();
    ++files;
  }
  EXPECT_GT(files, 20);
}

TEST(LevelFileTest, LoadNamesTheFileWhenItCannotBeRead) {
  auto missing = LoadLevelFile("/nonexistent/level.json");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("/nonexistent/level.json"), std::string::npos);

  // The process id keeps test runs going on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("levelfile-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto broken = dir / "broken.json";
  // The temporary stream is destroyed at the end of this statement, so the cut-off JSON is flushed
  // and closed before LoadLevelFile opens it.
  std::ofstream(broken) << "{\"corners\": [";
  auto parsed = LoadLevelFile(broken);
  ASSERT_FALSE(parsed);
  EXPECT_NE(parsed.error().find(broken.string()), std::string::npos) << parsed.error();

  auto good = dir / "good.json";
  auto level = Parse(MinimalLevel());
  // A saved level must load again with the same content, which checks SaveLevelFile and
  // LoadLevelFile against each other.
  ASSERT_TRUE(SaveLevelFile(good, *level));
  auto loaded = LoadLevelFile(good);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(ToJson(*loaded), ToJson(*level));
  std::filesystem::remove_all(dir);
}

TEST(JsonFieldsTest, FormatKeepsShortArraysOnOneLine) {
  // Brace lists whose items are pairs starting with a string become objects, and the number lists
  // become arrays. Json::array states outright that "paths" is a list, though it holds one path.
  Json j = {{"paths", Json::array({{{"corners", {0, 1}}, {"points", {{0, 0}, {2, 0}}}}})}, {"name", "x"}};
  std::string text = JsonFields::FormatContentJson(j);
  EXPECT_NE(text.find("{\"corners\": [0, 1], \"points\": [[0, 0], [2, 0]]}"), std::string::npos) << text;
  // "paths" comes first in the list above, yet "name" must come first in the text.
  EXPECT_LT(text.find("\"name\""), text.find("\"paths\"")) << text;
  // Formatting may change only the layout: parsing the text has to give back an equal value.
  EXPECT_EQ(Json::parse(text), j);
}
