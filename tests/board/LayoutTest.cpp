/*
 * Checks how level data becomes a figure in the scene, and how the layout derives colliders, lines
 * and corner radii from it. Most fixture tests prepare a LevelFile, call Build and compare the
 * components with the file's numbers, so changes to the file must come before Build. Changes made
 * to the built level show after SetLevelPositions, or after OnValidate with `validate` set. The
 * template tests work without the fixture and follow a record through checking, loading and
 * instantiating, where a bad one must give a message and no objects. The last tests cover spline
 * edges and the camera's move to the level size.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "BoardFixture.hpp"
#include "board/LevelTemplate.hpp"
#include "board/OneLineHint.hpp"
#include "engine/Colliders.hpp"
#include "engine/Log.hpp"
#include "engine/Spline.hpp"
#include "flow/OneLineManager.hpp"

using namespace game;

using engine::Vector2;
using engine::Vector3;

namespace boardtest {
namespace {

std::vector<Vector3> LevelLine(const LinePath& p) { return p.lineLevel->positions(); }

// ---- the collider end pull

struct PullCase {
  // `edgeOffset` is the distance by which each end of the collider moves toward its neighbouring
  // point, and `collider` the points expected afterwards. The name becomes part of the test's
  // name, so it has to be unique and made of letters and digits.
  const char* name;
  float edgeOffset;
  std::vector<Vector2> points;
  std::vector<Vector2> collider;
};

class EndPull : public BoardTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(EndPull, PullsTheColliderEndsInwardAndLeavesTheLevelLineWhole) {
  const PullCase& c = GetParam();
  // The corners are taken from the two ends of the route, because the template refuses an edge
  // whose end does not lie on its corner.
  LevelFile file = Figure({c.points.front(), c.points.back()}, {{0, 1, c.points}});
  file.edgeOffset = c.edgeOffset;
  Build(file);
  const auto& got = level->paths[0].edge->points();
  // The pull moves the ends but neither adds nor drops points. It is not limited by the length of
  // the edge: an offset of 0.6 on an edge of length 1 puts the ends at 0.6 and 0.4, past each
  // other.
  ASSERT_EQ(got.size(), c.collider.size());
  for (size_t i = 0; i < got.size(); ++i) {
    // Moving a point by 0.1f rounds, so the collider is compared with a tolerance. The level line
    // below is compared exactly, since the pull must not touch it.
    EXPECT_NEAR(got[i].x, c.collider[i].x, 1e-6) << "point " << i;
    EXPECT_NEAR(got[i].y, c.collider[i].y, 1e-6) << "point " << i;
  }
  std::vector<Vector3> whole(c.points.begin(), c.points.end());
  EXPECT_EQ(LevelLine(level->paths[0]), whole);
  // No stroke has been made yet, so the drawn line has no positions.
  EXPECT_EQ(DrawnLine(0).size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndPull,
    ::testing::Values(PullCase{"Tenth", 0.1f, {{0, 0}, {2, 0}}, {{0.1f, 0}, {1.9f, 0}}},
                      // the second end is pulled toward the moved first one
                      PullCase{"PastTheMiddle", 0.6f, {{0, 0}, {1, 0}}, {{0.6f, 0}, {0.4f, 0}}},
                      PullCase{"None", 0, {{0, 0}, {1, 1}, {2, 0}}, {{0, 0}, {1, 1}, {2, 0}}},
                      PullCase{"AlongTheEndSegments", 0.5f, {{0, 0}, {0, 2}, {2, 2}}, {{0, 0.5f}, {0, 2}, {1.5f, 2}}},
                      PullCase{"NegativeLengthens", -0.5f, {{0, 0}, {2, 0}}, {{-0.5f, 0}, {2.5f, 0}}},
                      // coinciding first points: the first end stays
                      PullCase{"CoincidingFirstPoints", 0.1f, {{0, 0}, {0, 0}, {2, 0}}, {{0, 0}, {0, 0}, {1.9f, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- corner radius

struct RadiusCase {
  const char* name;
  float cornerRadius;
  std::vector<float> expected;  // per corner; corner 1 overrides its collider
};

class CornerRadius : public BoardTest, public ::testing::WithParamInterface<RadiusCase> {};

// The level's `cornerRadius` replaces a corner's own radius if it is above zero and the corner
// does not override its collider. With 1.5, corners 0 and 2 change from 0.25 and 0.5 to 1.5 while
// corner 1 keeps 0.75; with 0 or -1 the three keep the radii from the file.
TEST_P(CornerRadius, AppliesOnlyAPositiveRadiusAndNotToOverridingCorners) {
  const RadiusCase& c = GetParam();
  LevelFile file = Figure({{-4, 0}, {0, 0}, {4, 0}}, {{0, 1, {}}, {1, 2, {}}});
  file.corners[0].radius = 0.25f;
  file.corners[1].radius = 0.75f;
  file.corners[1].overrideCollider = true;
  file.corners[2].radius = 0.5f;
  file.cornerRadius = c.cornerRadius;
  Build(file);
  for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(level->corners[i]->GetCircleCollider()->radius, c.expected[i]);
}

INSTANTIATE_TEST_SUITE_P(Cases, CornerRadius,
                         ::testing::Values(RadiusCase{"Zero", 0, {0.25f, 0.75f, 0.5f}},
                                           RadiusCase{"Negative", -1, {0.25f, 0.75f, 0.5f}},
                                           RadiusCase{"Positive", 1.5f, {1.5f, 0.75f, 1.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OneLineCorner, SetRadiusRespectsOverrideCollider) {
  engine::App app;
  engine::GameObject* go = app.CreateGameObject("Corner");
  auto* circle = go->AddComponent<engine::CircleCollider2D>();
  auto* corner = go->AddComponent<OneLineCorner>();
  // The corner finds the collider that sits on the same object, so SetRadius below acts on
  // `circle`.
  EXPECT_EQ(corner->GetCircleCollider(), circle);
  corner->SetRadius(2);
  EXPECT_FLOAT_EQ(circle->radius, 2);
  corner->overrideCollider = true;
  // The override is looked at on each call, so setting it later protects the radius of 2 that is
  // already there.
  corner->SetRadius(3);
  EXPECT_FLOAT_EQ(circle->radius, 2);
}

// ---- layout runs

class Layout : public BoardTest {};

TEST_F(Layout, EditingAFieldReLaysOutOnlyWithValidate) {
  Build(Figure({{-4, 0}, {4, 0}}, {{0, 1, Line({-4, 0}, {4, 0}, 3)}}));
  level->edgeOffset = 1;
  level->levelLineWidth = 0.25f;
  // `validate` is still off, so the two edited fields must have no effect yet: the collider starts
  // at (-4, 0) and the width stays 0.4.
  level->OnValidate();
  EXPECT_EQ(level->paths[0].edge->points().front(), (Vector2{-4, 0}));
  EXPECT_FLOAT_EQ(level->paths[0].lineLevel->startWidth, 0.4f);
  level->validate = true;
  level->OnValidate();
  // The offset of 1 moves the first end from (-4, 0) toward the middle point (0, 0), which gives
  // (-3, 0).
  EXPECT_EQ(level->paths[0].edge->points().front(), (Vector2{-3, 0}));
  EXPECT_FLOAT_EQ(level->paths[0].lineLevel->startWidth, 0.25f);
}

TEST_F(Layout, WithoutALevelLineTheDrawnLineKeepsItsWidths) {
  LevelFile file = Figure({{-4, 0}, {4, 0}}, {{0, 1, {}}});
  Build(file);
  // The widths of both lines are applied together, and only where the level line exists. Without
  // it the drawn line stays at 0.5 although `drawLineWidth` is now 2, while the collider is still
  // pulled from -4 and 4 to -3 and 3.
  level->paths[0].lineLevel = nullptr;
  level->drawLineWidth = 2;
  level->edgeOffset = 1;
  level->SetLevelPositions();
  EXPECT_FLOAT_EQ(level->paths[0].lineDraw->startWidth, 0.5f);
  EXPECT_EQ(level->paths[0].edge->points(), (std::vector<Vector2>{{-3, 0}, {3, 0}}));
}

TEST_F(Layout, TheLayoutTakesThePointsFromTheChildrenInChildOrder) {
  Build(Figure({{-4, 0}, {4, 0}}, {{0, 1, Line({-4, 0}, {4, 0}, 3)}}));
  engine::Transform* parent = level->paths[0].pointParent.get();
  // Child 1 is the middle of the three points and starts at (0, 0). The layout reads the child
  // objects again, so moving one has to change the level line and the collider along with it.
  parent->GetChild(1)->localPosition = {0, 1, 0};
  level->SetLevelPositions();
  EXPECT_EQ(level->paths[0].points.size(), 3u);
  EXPECT_EQ(PointPosition(0, 1), (Vector2{0, 1}));
  EXPECT_EQ(LevelLine(level->paths[0])[1], (Vector3{0, 1, 0}));
  EXPECT_EQ(level->paths[0].edge->points()[1], (Vector2{0, 1}));
}

// ---- the level template

TEST_F(Layout, TheTemplateBuildsEveryObjectAFigureNeeds) {
  LevelFile file = Figure({{-4, 0}, {4, 0}, {0, 4}}, {{0, 1, Line({-4, 0}, {4, 0}, 4)}, {1, 2, {}}, {2, 0, {}}});
  file.corners[2].radius = 0.75f;
  file.corners[2].overrideCollider = true;
  LevelHint hint;
  // The route returns to c0, so it has four points for three corners; the hint must keep the
  // repeated one.
  hint.points = {{-4, 0}, {4, 0}, {0, 4}, {-4, 0}};
  hint.speed = 3;
  hint.waitTime = 0.5f;
  hint.jumpFactor = 0.25f;
  file.hint = hint;
  Build(file);

  // The root stands at the origin, so positions in the scene can be compared directly with those
  // in the file. The same is checked for the edge colliders and for `edgeCol` below.
  EXPECT_EQ(level->transform()->position(), Vector3{});
  ASSERT_EQ(level->corners.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(CornerPosition(int(i)), file.corners[i].position);
    EXPECT_FLOAT_EQ(level->corners[i]->GetCircleCollider()->radius, file.corners[i].radius);
  }
  EXPECT_TRUE(level->corners[2]->overrideCollider);
  ASSERT_EQ(level->paths.size(), 3u);
  for (size_t e = 0; e < 3; ++e) {
    const LinePath& p = level->paths[e];
    EXPECT_EQ(CornerIndex(p.corners[0]), file.paths[e].corners[0]);
    EXPECT_EQ(CornerIndex(p.corners[1]), file.paths[e].corners[1]);
    ASSERT_EQ(p.points.size(), file.paths[e].points.size());
    for (size_t k = 0; k < p.points.size(); ++k) EXPECT_EQ(PointPosition(int(e), int(k)), file.paths[e].points[k]);
    EXPECT_EQ(p.edge->transform()->position(), Vector3{});
    EXPECT_TRUE(p.edge->enabled());
    // The stroke line starts hidden and the untraced figure visible; tracing an edge is what
    // brings its stroke into view.
    EXPECT_FALSE(p.lineDraw->gameObject()->activeSelf());
    EXPECT_TRUE(p.lineLevel->gameObject()->activeSelf());
    // The untraced figure lies under the traced stroke, and the hint over both.
    EXPECT_LT(p.lineLevel->sortingOrder, p.lineDraw->sortingOrder) << "edge " << e;
    EXPECT_FALSE(p.isCompleted);
    EXPECT_FALSE(p.pathReversed);
  }
  ASSERT_TRUE(level->edgeCol);
  EXPECT_TRUE(level->edgeCol->enabled());
  EXPECT_EQ(level->edgeCol->transform()->position(), Vector3{});
  EXPECT_TRUE(level->completeLineGradient == file.completeLineGradient);
  EXPECT_TRUE(level->failLineGradient == file.failLineGradient);
  EXPECT_TRUE(level->levelLineGradient == file.levelLineGradient);
  EXPECT_FLOAT_EQ(level->cameraSize, 8);

  ASSERT_TRUE(level->hint);
  ASSERT_TRUE(level->hint->line);
  for (const LinePath& p : level->paths) EXPECT_GT(level->hint->line->sortingOrder, p.lineDraw->sortingOrder);
  const OneLineHint& h = *level->hint;
  // The hint is built along with the level but stays inactive, so it does not play by itself.
  EXPECT_FALSE(h.gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(h.speed, 3);
  EXPECT_FLOAT_EQ(h.waitTime, 0.5f);
  EXPECT_FLOAT_EQ(h.jumpFactor, 0.25f);
  ASSERT_EQ(h.points.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(h.points[i]->position().xy(), hint.points[i]);
  ASSERT_TRUE(h.line);
}

// `breakIt` spoils one thing in a valid level, and `message` is the text expected without its
// prefix, since the two ways of building put different ones in front.
struct ProblemCase {
  const char* name;
  std::function<void(LevelFile&)> breakIt;
  std::string message;
};

class TemplateProblem : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(TemplateProblem, IsReportedAndNothingIsBuilt) {
  engine::Debug::SetQuiet(true);
  engine::App app;
  LevelFile file = Figure({{-4, 0}, {4, 0}, {0, 4}}, {{0, 1, {}}, {1, 2, {}}});
  // The figure is valid up to here: two edges that join three corners, with each end on its
  // corner.
  GetParam().breakIt(file);
  auto prefab = MakeLevelTemplate(std::make_shared<const LevelFile>(file), "levels/broken.json");
  ASSERT_FALSE(prefab.ok());
  EXPECT_EQ(prefab.error(), "levels/broken.json: " + GetParam().message);

  // The unchecked prefab refuses to build the record as well.
  const size_t before = app.objectCount();
  // Cleared so that the search below finds a message logged by Instantiate and not one left from
  // the check above.
  engine::Debug::ClearRecord();
  // MakeLevelPrefab takes the record unchecked, so the refusal comes at build time: no object is
  // returned, the object count stays the same and the reason is logged.
  EXPECT_EQ(app.Instantiate(MakeLevelPrefab(std::make_shared<const LevelFile>(file)), Vector3{}), nullptr);
  EXPECT_EQ(app.objectCount(), before);
  EXPECT_TRUE(engine::Debug::Contains("level test: " + GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateProblem,
    ::testing::Values(ProblemCase{"CornerOutOfRange", [](LevelFile& f) { f.paths[1].corners[1] = 5; },
                                  "edge 1: corner index 5 is out of range (the level has 3 corners)"},
                      ProblemCase{"SameCorners",
                                  [](LevelFile& f) {
                                    // Edge 0 still ends at (4, 0), which is not on corner 0
                                    // either. The message expected shows that equal corners are
                                    // reported before the ends are compared.
                                    f.paths[0].corners = {0, 0};
                                  },
                                  "edge 0: needs two distinct corners; both are 0"},
                      ProblemCase{"OnePoint", [](LevelFile& f) { f.paths[1].points.resize(1); },
                                  "edge 1: has 1 points; an edge needs at least 2"},
                      ProblemCase{"EndOffItsCorner",
                                  [](LevelFile& f) {
                                    f.paths[0].points.back() = {3, 0};
                                  },
                                  "edge 0: last point (3, 0) is not on corner 1 (4, 0)"},
                      ProblemCase{"CornerWithoutEdges",
                                  [](LevelFile& f) {
                                    f.corners.push_back({{0, -4}, 0.5f, false});
                                  },
                                  "corner 3: belongs to no edge"},
                      ProblemCase{"EmptyHintRoute",
                                  [](LevelFile& f) {
                                    LevelHint h;
                                    // The spline route is filled but the points route is not. The
                                    // hint plays the points route, so it would have nothing to
                                    // show.
                                    h.spline = {{-4, 0}, {4, 0}};
                                    f.hint = h;
                                  },
                                  "hint: plays its \"points\" route, which is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelTemplate, LoadingAMalformedFileNamesTheFileAndBuildsNothing) {
  engine::Debug::SetQuiet(true);
  const auto path = std::filesystem::temp_directory_path() / "oneline-board-malformed.json";
  {
    // The inner block closes the stream, so the text is fully written before the file is loaded.
    std::ofstream out(path);
    out << R"({"corners": [{"position": [0, 0]}, {"position": [2, 0]}], "paths": [{"corners": [0, 1], "points": [[0, 0]]}]})";
  }
  auto prefab = LoadLevelTemplate(path);
  ASSERT_FALSE(prefab.ok());
  EXPECT_NE(prefab.error().find(path.string()), std::string::npos) << prefab.error();
  // The single point is rejected while the file is read, so the message names the field. The
  // second text below reads well and fails only when the end (2, 1) is compared with corner 1 at
  // (2, 0).
  EXPECT_NE(prefab.error().find("paths[0].points"), std::string::npos) << prefab.error();

  {
    std::ofstream out(path);
    out << R"({"corners": [{"position": [0, 0]}, {"position": [2, 0]}], "paths": [{"corners": [0, 1], "points": [[0, 0], [2, 1]]}]})";
  }
  prefab = LoadLevelTemplate(path);
  ASSERT_FALSE(prefab.ok());
  EXPECT_EQ(prefab.error(), path.string() + ": edge 0: last point (2, 1) is not on corner 1 (2, 0)");
  std::filesystem::remove(path);

  // The file is gone by now; a missing file must give an error that names the path too, not a
  // crash or an empty level.
  prefab = LoadLevelTemplate(path);
  ASSERT_FALSE(prefab.ok());
  EXPECT_NE(prefab.error().find(path.string()), std::string::npos) << prefab.error();
}

TEST(LevelTemplate, AWellFormedFileLoads) {
  engine::Debug::SetQuiet(true);
  auto prefab = LoadLevelTemplate(ONELINE_SOURCE_DIR "/levels/catalogue.json");
  EXPECT_FALSE(prefab.ok()) << "a catalogue is not a level";
  const auto path = std::filesystem::temp_directory_path() / "oneline-board-good.json";
  {
    std::ofstream out(path);
    out << R"({"corners": [{"position": [0, 0]}, {"position": [2, 0]}], "paths": [{"corners": [0, 1], "points": [[0, 0], [2, 0]]}]})";
  }
  prefab = LoadLevelTemplate(path);
  // Removed before the prefab is used: loading has taken in what it needs, and Instantiate does
  // not go back to the file.
  std::filesystem::remove(path);
  ASSERT_TRUE(prefab.ok()) << prefab.error();
  engine::App app;
  engine::GameObject* root = app.Instantiate(*prefab, Vector3{});
  ASSERT_NE(root, nullptr);
  OneLineLevel* level = root->GetComponent<OneLineLevel>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->paths.size(), 1u);
  EXPECT_EQ(level->corners.size(), 2u);
  EXPECT_FALSE(level->hint);
}

// ---- splines

LevelFile SplineFigure() {
  // Edge 0 is a curve over five points that rises to 1.5 in the middle. Edge 1 is given by its
  // corners alone, so both kinds are laid out with splines on.
  LevelFile file =
      Figure({{-4, 0}, {4, 0}, {4, 4}}, {{0, 1, {{-4, 0}, {-2, 1}, {0, 1.5f}, {2, 1}, {4, 0}}}, {1, 2, {}}});
  file.useSpline = true;
  return file;
}

TEST_F(Layout, WithSplinesThePointObjectsAreMadeOnceAndFollowTheControlPoints) {
  Build(SplineFigure());
  EXPECT_TRUE(level->pointsGenerated);
  const LinePath& p = level->paths[0];
  ASSERT_EQ(p.points.size(), 5u);
  EXPECT_FALSE(p.pointParent);
  engine::Transform* group = p.splineComputer->transform()->parent();
  // Counted after the first layout. The two layouts further down must reuse the point objects, or
  // the group would grow with each run.
  const int children = group->childCount();
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(PointPosition(0, k), p.splineComputer->GetPointPosition(k).xy());
    EXPECT_EQ(p.points[size_t(k)]->parent(), group);
  }
  EXPECT_EQ(LevelLine(p).size(), 5u);
  // The middle point is not an end, so the collider's pull does not move it and it lies on the
  // control point.
  EXPECT_EQ(p.edge->points()[2], (Vector2{0, 1.5f}));
  level->SetLevelPositions();
  level->SetLevelPositions();
  EXPECT_EQ(group->childCount(), children);
}

TEST_F(Layout, WithSplinesAResetRestoresTheGeometryOfAReversedEdge) {
  Build(SplineFigure());
  // Edge 0 is stored from c0 to c1, so a stroke that begins at c1 reverses it, and slot 0 then
  // holds (4, 0). The finger at (3, 0.75) is 0.25 above the curve there.
  Began({4, 0});
  Moved({3, 0.75f});
  ASSERT_EQ(level->ind, 0);
  ASSERT_TRUE(level->paths[0].pathReversed);
  EXPECT_EQ(PointPosition(0, 0), (Vector2{4, 0}));
  NoTouch();
  EXPECT_FALSE(level->paths[0].pathReversed);
  // The same objects, still in reversed slots, moved back to the authored positions slot by slot.
  EXPECT_EQ(PointPosition(0, 0), (Vector2{-4, 0}));
  EXPECT_EQ(PointPosition(0, 4), (Vector2{4, 0}));
}

TEST_F(Layout, ASplineEdgeIsTracedLikeAStraightOne) {
  Build(SplineFigure());
  Began({-4, 0});
  TraceEdge(0);
  EXPECT_TRUE(level->paths[0].isCompleted);
  EXPECT_EQ(CornerIndex(level->setCorner), 1);
  TraceEdge(1);
  EXPECT_TRUE(level->allCompleted);
}

// ---- camera

TEST_F(Layout, TheCameraReachesTheLevelSizeInThreeTenthsOvershootingOnTheWay) {
  // Set before Build, because the figure's set-up starts the move. The camera has to begin away
  // from 8, or there would be no change to watch.
  cam->orthographicSize = 6;
  LevelFile file = Figure({{-4, 0}, {4, 0}}, {{0, 1, {}}});
  file.cameraSize = 8;
  Build(file);
  float highest = cam->orthographicSize;
  // 18 frames are 0.3 s. The largest size on the way is kept, since the final value alone would
  // not show that the move goes past 8 and comes back.
  for (int i = 0; i < 18; ++i) {
    NoTouch();
    highest = std::max(highest, cam->orthographicSize);
  }
  EXPECT_GT(highest, 8.0f);
  EXPECT_NEAR(cam->orthographicSize, 8.0f, 1e-4);
  // Ten more frames show that the size has settled and the move does not run on.
  NoTouch(10);
  EXPECT_NEAR(cam->orthographicSize, 8.0f, 1e-4);
}

}  // namespace
}  // namespace boardtest
