/*
 * Drives the drawing component and the line-following component through whole application frames,
 * with touches or a mouse position as the only input. A base fixture owns the application and
 * camera and turns world positions into screen pixels; the derived fixtures add a shape to draw
 * on, or a curve with a marker and a follower. One call of the touch helper is one frame, so the
 * number and order of calls matter: a press needs a second frame before drawing can start. Results
 * are read back from the spline points, the transforms, the debug lines and the log record.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "board/SplineDrawer.hpp"
#include "board/SplineTest.hpp"
#include "engine/App.hpp"
#include "engine/DebugLines.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"
#include "engine/Spline.hpp"

using namespace game;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// The freehand tools driven through the frame loop with synthetic touches. The camera maps screen
// pixels to world units exactly for multiples of 1/64 (1024 x 1024 screen, orthographic size 8).
namespace {

constexpr float kDt = 1 / 60.f;

class SplineToolsTest : public ::testing::Test {
 protected:
  // The log record is static and outlives a test, so it is cleared here; otherwise a test that
  // reads the last entry could see one from an earlier test. With size 8 the view is 16 units high
  // over 1024 pixels, which gives 64 pixels per unit.
  void SetUp() override {
    engine::Debug::SetQuiet(true);
    engine::Debug::ClearRecord();
    app.SetScreenSize({1024, 1024});
    cam = app.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
    cam->orthographicSize = 8;
  }

  // Replaces the whole touch list before stepping, so nothing carries over from the previous
  // frame. The default empty list makes a frame without fingers.
  void Frame(std::vector<engine::Touch> touches = {}) {
    app.input().touches = std::move(touches);
    app.Step(kDt);
  }
  // Takes world units and converts them through the camera, so SetUp must have run. The first
  // field is 0 in each call, which makes successive calls read as one finger.
  void Touch(TouchPhase phase, Vector2 world) { Frame({{0, cam->WorldToScreenPoint(Vector3(world)).xy(), {}, phase}}); }

  engine::App app;
  engine::Camera* cam = nullptr;
};

// ---- SplineDrawer ----

class SplineDrawerTest : public SplineToolsTest {
 protected:
  // The base set-up comes first because it creates the camera. The shape is rebuilt after its two
  // points are inserted so that NeedsRefresh starts out false and a later true can only come from
  // drawing.
  void SetUp() override {
    SplineToolsTest::SetUp();
    shape = app.CreateGameObject("Shape")->AddComponent<engine::ShapeOutline>();
    shape->spline().InsertPointAt(0, {0, 0, 0});
    shape->spline().InsertPointAt(1, {0.25f, 0, 0});
    shape->Rebuild();
    drawer = app.CreateGameObject("Drawer")->AddComponent<SplineDrawer>();
    drawer->shapeController = engine::Ref<engine::ShapeOutline>(shape);
  }
  // A press at `at`, then the finger held there for one frame: the origin moves to it.
  void PressAt(Vector2 at) {
    Touch(TouchPhase::Began, at);
    Touch(TouchPhase::Stationary, at);
  }
  // Returns positions in the shape's own frame. After a press at (1, 1) a pointer at (3, 1.5)
  // therefore appears here as (2, 0.5).
  std::vector<Vector3> Points() const {
    std::vector<Vector3> out;
    for (int i = 0; i < shape->spline().GetPointCount(); ++i) out.push_back(shape->spline().GetPosition(i));
    return out;
  }

  engine::ShapeOutline* shape = nullptr;
  SplineDrawer* drawer = nullptr;
};

TEST_F(SplineDrawerTest, APressWaitsAFrameThenMovesTheOriginToThePointer) {
  Touch(TouchPhase::Began, {1, 1});
  EXPECT_TRUE(drawer->firstTime);
  EXPECT_EQ(shape->transform()->position(), (Vector3{0, 0, 0}));  // the frame of the press does nothing else
  // The second frame clears firstTime and moves the transform. The spline points stay as they were
  // because they are relative to that transform.
  Touch(TouchPhase::Stationary, {1, 1});
  EXPECT_FALSE(drawer->firstTime);
  EXPECT_EQ(shape->transform()->position(), (Vector3{1, 1, 0}));
  EXPECT_EQ(drawer->lastPos, (Vector3{1, 1, 0}));
  EXPECT_EQ(Points(), (std::vector<Vector3>{{0, 0, 0}, {0.25f, 0, 0}}));
  EXPECT_FALSE(shape->NeedsRefresh());
}

TEST_F(SplineDrawerTest, TheFirstDrawnPointReplacesTheSecondAuthoredPointWithoutARebuild) {
  PressAt({1, 1});
  Touch(TouchPhase::Moved, {3, 1.5f});
  EXPECT_TRUE(drawer->secondPointCorrection);
  EXPECT_EQ(Points(), (std::vector<Vector3>{{0, 0, 0}, {2, 0.5f, 0}}));
  EXPECT_TRUE(shape->NeedsRefresh());
  // The polyline is the one built before the correction: origin, authored point, drawn point.
  EXPECT_EQ(shape->builtPoints(), (std::vector<Vector3>{{0, 0, 0}, {0.25f, 0, 0}, {2, 0.5f, 0}}));

  // Once only: later points are appended.
  Touch(TouchPhase::Moved, {5, 1.5f});
  // The pointer at (5, 1.5) less the origin (1, 1) gives (4, 0.5). Adding this point rebuilds the
  // outline, which also picks up the earlier replacement and clears the refresh flag.
  EXPECT_EQ(Points(), (std::vector<Vector3>{{0, 0, 0}, {2, 0.5f, 0}, {4, 0.5f, 0}}));
  EXPECT_EQ(shape->spline().GetTangentMode(2), engine::ShapeTangentMode::Linear);
  EXPECT_FALSE(shape->NeedsRefresh());
}

struct StepCase {
  const char* name;
  Vector2 move;  // from the last placed point
  bool addsPoint;
};

// The test framework finds this by argument-dependent lookup, so it has to stay in the namespace
// of StepCase; failures then show the case name instead of raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class DrawerStep : public SplineDrawerTest, public ::testing::WithParamInterface<StepCase> {};

// The comparison is strict: 0.5 adds nothing, 0.51 does. Half a unit is exactly 32 pixels, so the
// boundary case suffers no rounding, while 0.51 falls between pixels and explains the tolerance on
// lastPos. That field is in world units, unlike the stored points.
TEST_P(DrawerStep, APointIsAddedOnlyWhenThePointerIsMoreThanHalfAUnitFromTheLastOne) {
  const StepCase& c = GetParam();
  PressAt({-2, 0});
  Touch(TouchPhase::Moved, {0, 0});  // the first drawn point: two points again
  ASSERT_EQ(shape->spline().GetPointCount(), 2);
  Touch(TouchPhase::Moved, Vector2{0, 0} + c.move);
  EXPECT_EQ(shape->spline().GetPointCount(), c.addsPoint ? 3 : 2);
  Vector3 last = c.addsPoint ? Vector3(c.move) : Vector3{0, 0, 0};
  EXPECT_NEAR(drawer->lastPos.x, last.x, 1e-5f);
  EXPECT_NEAR(drawer->lastPos.y, last.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawerStep,
                         ::testing::Values(StepCase{"ExactlyHalfAlongX", {0.5f, 0}, false},
                                           StepCase{"JustOverHalfAlongX", {0.51f, 0}, true},
                                           StepCase{"ExactlyHalfAlongY", {0, -0.5f}, false},
                                           StepCase{"JustOverHalfAlongY", {0, -0.51f}, true},
                                           StepCase{"NotMoved", {0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplineDrawerTest, SmallStepsAddUpFromTheLastPlacedPoint) {
  PressAt({-2, 0});
  Touch(TouchPhase::Moved, {0, 0});
  // Each step is only 0.25 from the frame before, but the distance is taken from the last placed
  // point at (0, 0). The values 0.25 and 0.5 are not enough; 0.75 is, and is stored as 0.75 + 2 =
  // 2.75 from the origin at x = -2.
  for (float x : {0.25f, 0.5f}) Touch(TouchPhase::Moved, {x, 0});
  EXPECT_EQ(shape->spline().GetPointCount(), 2);
  Touch(TouchPhase::Moved, {0.75f, 0});
  EXPECT_EQ(Points().back(), (Vector3{2.75f, 0, 0}));
}

// After the press the touch list is empty, so the points can only come from mousePosition. The
// first one replaces the authored point at 0.25 and the second is appended.
TEST_F(SplineDrawerTest, AHoveringMouseDrawsToo) {
  PressAt({0, 0});
  app.input().mousePosition = cam->WorldToScreenPoint({2, 0, 0}).xy();
  Frame();
  app.input().mousePosition = cam->WorldToScreenPoint({4, 0, 0}).xy();
  Frame();
  EXPECT_EQ(Points(), (std::vector<Vector3>{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}));
}

TEST_F(SplineDrawerTest, ALaterPressMovesOnlyTheOriginAndKeepsThePlacedPoints) {
  PressAt({0, 0});
  for (float x : {2.f, 4.f}) Touch(TouchPhase::Moved, {x, 0});
  Touch(TouchPhase::Ended, {4, 0});
  std::vector<Vector3> before = Points();
  PressAt({-3, 2});
  std::vector<Vector3> after = Points();
  EXPECT_EQ(shape->transform()->position(), (Vector3{-3, 2, 0}));
  ASSERT_EQ(after.size(), before.size());
  // Point 0 lies on the origin before and after the press. The others keep their local values, so
  // on screen the whole drawing shifts along with the transform.
  EXPECT_EQ(after[0], (Vector3{0, 0, 0}));
  for (size_t i = 1; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
  // Drawing goes on from the new origin, in the shape's new frame.
  Touch(TouchPhase::Moved, {-1, 2});
  EXPECT_EQ(Points().back(), (Vector3{2, 0, 0}));
}

TEST_F(SplineDrawerTest, DrawingOffOrNoShapeLeavesEverythingAsItWas) {
  struct Case {
    const char* name;
    bool allowDrawing;
    bool withShape;
  };
  for (Case c : {Case{"DrawingOff", false, true}, Case{"NoShape", true, false}}) {
    drawer->allowDrawing = c.allowDrawing;
    if (!c.withShape) drawer->shapeController = {};
    PressAt({1, 1});
    Touch(TouchPhase::Moved, {3, 1});
    EXPECT_EQ(Points(), (std::vector<Vector3>{{0, 0, 0}, {0.25f, 0, 0}})) << c.name;
    EXPECT_EQ(shape->transform()->position(), (Vector3{0, 0, 0})) << c.name;
    EXPECT_FALSE(drawer->secondPointCorrection) << c.name;
    // Restores what the case changed, including firstTime, so that the second case starts from the
    // same state as the first.
    drawer->allowDrawing = true;
    drawer->shapeController = engine::Ref<engine::ShapeOutline>(shape);
    drawer->firstTime = true;
  }
}

// With an empty spline the press itself inserts the origin. No authored second point exists to be
// replaced, so the first drawn point simply becomes the second one.
TEST_F(SplineDrawerTest, AShapeWithoutPointsGetsItsOrigin) {
  shape->spline().Clear();
  PressAt({1, 1});
  EXPECT_EQ(Points(), (std::vector<Vector3>{{0, 0, 0}}));
  Touch(TouchPhase::Moved, {2, 1});
  EXPECT_EQ(Points(), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}}));
}

// ---- SplineTest ----

struct FollowCase {
  const char* name;
  std::vector<Vector3> curve;
  Vector2 pointer;
  // The expected position of the marker along the curve, from 0 to 1.
  float fraction;
  Vector3 reach;  // the debug line's far end
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class Follow : public SplineToolsTest, public ::testing::WithParamInterface<FollowCase> {
 protected:
  // Follower and marker share one curve: the follower projects onto the line between its ends and
  // passes the fraction to the marker, which places itself on the curve.
  void SetUp() override {
    SplineToolsTest::SetUp();
    engine::GameObject* curveObject = app.CreateGameObject("Curve");
    curve = curveObject->AddComponent<engine::SplineCurve>();
    curve->SetPoints(GetParam().curve);
    marker = app.CreateGameObject("Marker")->AddComponent<engine::SplineAnchor>();
    marker->spline = engine::Ref<engine::SplineCurve>(curve);
    follower = app.CreateGameObject("Follower")->AddComponent<SplineTest>();
    follower->computer = engine::Ref<engine::SplineCurve>(curve);
    follower->positioner = engine::Ref<engine::SplineAnchor>(marker);
  }
  engine::SplineCurve* curve = nullptr;
  engine::SplineAnchor* marker = nullptr;
  SplineTest* follower = nullptr;
};

// For a pointer at (-2, -5) and ends at (-4, -2) and (4, -2), the projection is (-2, -2), 2 units
// along a line of length 8, so the fraction is 0.25. The marker must then stand at that fraction
// of the curve, which need not lie on the straight line.
TEST_P(Follow, ThePointerProjectedOntoTheLineFromFirstToLastPointSetsTheFraction) {
  const FollowCase& c = GetParam();
  Touch(TouchPhase::Began, c.pointer);
  EXPECT_NEAR(marker->percent(), c.fraction, 1e-6);
  Vector3 expected = curve->EvaluatePosition(c.fraction);
  EXPECT_NEAR(marker->transform()->position().x, expected.x, 1e-4f);
  EXPECT_NEAR(marker->transform()->position().y, expected.y, 1e-4f);
  ASSERT_FALSE(engine::Debug::Record().empty());
  // The logged text reads back as the fraction the marker got.
  EXPECT_EQ(std::stof(engine::Debug::Record().back().text), float(marker->percent()));

  const auto& lines = app.debugLines().lines();
  ASSERT_EQ(lines.size(), 1u);
  // The debug line runs from the first curve point to the projection, and the projection is not
  // clamped: for BeyondBIsOne it reaches x = 7 although the fraction stops at 1.
  EXPECT_EQ(lines[0].from, c.curve.front());
  EXPECT_NEAR(lines[0].to.x, c.reach.x, 1e-5f);
  EXPECT_NEAR(lines[0].to.y, c.reach.y, 1e-5f);
  EXPECT_EQ(lines[0].to.z, c.reach.z);
}

const std::vector<Vector3> kArch{{-4, -2, 0}, {0, 2, 0}, {4, -2, 0}};

// The fraction uses the unsigned distance from the first point, limited to 1. At x = -6 that is 2
// / 8 = 0.25 even though the pointer is behind the start, and at x = -20 it is 16 / 8, cut to 1.
// When first and last point coincide the length is zero and the expected fraction is 0, not NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, Follow,
    ::testing::Values(FollowCase{"AboveA", kArch, {-4, 3}, 0, {-4, -2, 0}},
                      FollowCase{"HalfWayAboveTheArch", kArch, {0, 3}, 0.5f, {0, -2, 0}},
                      FollowCase{"AQuarterBelowTheLine", kArch, {-2, -5}, 0.25f, {-2, -2, 0}},
                      FollowCase{"AtB", kArch, {4, -2}, 1, {4, -2, 0}},
                      FollowCase{"BeyondBIsOne", kArch, {7, -2}, 1, {7, -2, 0}},
                      FollowCase{"BehindAIsPositive", kArch, {-6, -2}, 0.25f, {-6, -2, 0}},
                      FollowCase{"FarBehindAIsOne", kArch, {-20, 0}, 1, {-20, -2, 0}},
                      FollowCase{"ADiagonalLine", {{0, 0, 0}, {4, 4, 0}}, {4, 0}, 0.5f, {2, 2, 0}},
                      FollowCase{"ALoopHasNoLength", {{1, 1, 0}, {3, 1, 0}, {1, 1, 0}}, {2, 5}, 0, {1, 1, 0}},
                      FollowCase{"OnePoint", {{1, 1, 0}}, {3, 3}, 0, {1, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplineToolsTest, TheProjectionLineShowsForOneFrameAndFollowsThePointer) {
  auto* curve = app.CreateGameObject("Curve")->AddComponent<engine::SplineCurve>();
  curve->SetPoints({{-4, 0, 0}, {4, 0, 0}});
  auto* follower = app.CreateGameObject("Follower")->AddComponent<SplineTest>();
  // No positioner is assigned: drawing the line and logging the fraction have to work without a
  // marker.
  follower->computer = engine::Ref<engine::SplineCurve>(curve);
  Touch(TouchPhase::Began, {0, 1});
  Touch(TouchPhase::Moved, {2, 1});
  ASSERT_EQ(app.debugLines().lines().size(), 1u);
  EXPECT_EQ(app.debugLines().lines()[0].to, (Vector3{2, 0, 0}));
  EXPECT_EQ(engine::Debug::Record().back().text, "0.75");
  // A disabled follower draws nothing, and the next step drops the line of the frame before. The
  // single line after two touches above shows the same expiry.
  follower->SetEnabled(false);
  Frame();
  EXPECT_TRUE(app.debugLines().lines().empty());
}

}  // namespace
