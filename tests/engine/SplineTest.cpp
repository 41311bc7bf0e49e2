/*
 * Checks curve geometry against values small enough to work out by hand. One group evaluates
 * SplineCurve by fraction of its length, in local and world space, and lets a SplineAnchor follow
 * it. The other edits a ShapeSpline point by point and watches ShapeOutline turn it into a
 * polyline, which happens only when Rebuild is called. The fixture's App owns the game objects,
 * while a ShapeSpline can also be used on its own.
 */
#include "engine/Spline.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/App.hpp"
#include "engine/Log.hpp"

namespace engine {
namespace {

// Compares each component by itself, so a failure names the axis that is off. Curve checks that
// need more slack than the default pass 1e-3.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Returns the message of a std::out_of_range so that a test can compare it in full. If nothing is
// thrown, the fixed text returned matches none of the expected messages; an exception of another
// type passes through and fails the test.
std::string ThrownMessage(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::out_of_range& e) {
    return e.what();
  }
  return "nothing thrown";
}

class SplineTest : public ::testing::Test {
 protected:
  void SetUp() override { Debug::SetQuiet(true); }
  // Points are set in local space on an object that has not been moved, so local and world
  // coordinates agree until a test changes the transform. The returned component belongs to its
  // game object in app, and callers do not free it.
  SplineCurve* MakeSpline(std::vector<Vector3> localPoints, SplineType type = SplineType::CatmullRom) {
    auto* s = app.CreateGameObject("Spline")->AddComponent<SplineCurve>();
    s->type = type;
    s->SetPoints(std::move(localPoints), SplineSpace::Local);
    return s;
  }
  App app;
};

// percent is a fraction where 1 is the whole length, not a number out of 100.
struct EvalCase {
  double percent;
  Vector3 expected;
};

TEST_F(SplineTest, LinearSplineEvaluatesByArcLength) {
  SplineCurve* s = MakeSpline({{0, 0}, {2, 0}, {2, 2}}, SplineType::Linear);
  EXPECT_NEAR(s->CalculateLength(), 4, 1e-6);
  // The two legs of length 2 make 4 in all, so 0.25 is 1 unit along the first leg and 0.75 is 1
  // unit up the second. The values -1 and 3 are clamped to the ends.
  const EvalCase cases[] = {{0, {0, 0}}, {0.25, {1, 0}}, {0.5, {2, 0}}, {0.75, {2, 1}},
                            {1, {2, 2}}, {-1, {0, 0}},   {3, {2, 2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    ExpectNear(s->EvaluatePosition(c.percent), c.expected);
  }
  ExpectNear(s->EvaluateDirection(0.25), {1, 0, 0});
  ExpectNear(s->EvaluateDirection(0.75), {0, 1, 0});
  // The stretch from 1 to 3 units along the path, across the corner.
  EXPECT_NEAR(s->CalculateLength(0.25, 0.75), 2, 1e-6);
}

TEST_F(SplineTest, CatmullRomPassesThroughItsPointsSmoothly) {
  SplineCurve* s = MakeSpline({{0, 0}, {1, 1}, {2, 0}});
  ExpectNear(s->EvaluatePosition(0), {0, 0, 0});
  ExpectNear(s->EvaluatePosition(1), {2, 0, 0});
  // Symmetric about x = 1, so half the length is the middle point, where the curve runs level.
  ExpectNear(s->EvaluatePosition(0.5), {1, 1, 0}, 1e-3f);
  ExpectNear(s->EvaluateDirection(0.5), {1, 0, 0}, 1e-3f);
  // Each chord spans (1, 1), so the pair is about 2.83 long. A rounded curve through the same
  // points must be longer, and the factor 1.2 caps it near 3.39.
  double chords = 2 * std::sqrt(2.0);
  EXPECT_GT(s->CalculateLength(), chords);
  EXPECT_LT(s->CalculateLength(), chords * 1.2);
  // A rounded curve, not the two straight chords.
  Vector3 quarter = s->EvaluatePosition(0.25);
  // On the chord from (0, 0) to (1, 1) y equals x, so y above x by a margin shows the curve
  // bulging upwards.
  EXPECT_GT(quarter.y, quarter.x + 0.01f);
  // Linear through the same points is the chords exactly.
  s->type = SplineType::Linear;
  // The new type counts from the next query on, without setting the points again.
  EXPECT_NEAR(s->CalculateLength(), chords, 1e-5);
  // A quarter of the length is the middle of the first chord.
  ExpectNear(s->EvaluatePosition(0.25), {0.5f, 0.5f, 0});
}

TEST_F(SplineTest, CatmullRomOnEvenlySpacedCollinearPointsIsTheStraightLine) {
  SplineCurve* s = MakeSpline({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  EXPECT_NEAR(s->CalculateLength(), 3, 1e-4);
  // Even spacing keeps x in proportion to the length, so 0.1 of 3 units is x = 0.3.
  for (double p : {0.1, 0.5, 0.9}) ExpectNear(s->EvaluatePosition(p), {float(3 * p), 0, 0}, 1e-3f);
}

TEST_F(SplineTest, PointsAreLocalToTheObjectAndReadInWorldSpace) {
  SplineCurve* s = MakeSpline({{0, 0}, {1, 0}}, SplineType::Linear);
  Transform* t = s->transform();
  t->localPosition = {10, 0, 0};
  t->localEulerAngles.z = 90;
  // Local (1, 0) turned by 90 degrees is (0, 1), and the offset of 10 makes it (10, 1).
  ExpectNear(s->GetPointPosition(1), {10, 1, 0});
  ExpectNear(s->GetPointPosition(1, SplineSpace::Local), {1, 0, 0});
  ExpectNear(s->EvaluatePosition(0.5), {10, 0.5f, 0});
  // SetPointPosition takes world space by default: (10, 3) less the offset is (0, 3), which turned
  // back is local (3, 0).
  s->SetPointPosition(1, {10, 3, 0});
  ExpectNear(s->GetPointPosition(1, SplineSpace::Local), {3, 0, 0});
  EXPECT_NEAR(s->CalculateLength(), 3, 1e-5);
  // The curve follows its object and its points without being told.
  t->localScale = {2, 2, 1};
  EXPECT_NEAR(s->CalculateLength(), 6, 1e-5);
  t->localPosition = {0, 0, 0};
  ExpectNear(s->EvaluatePosition(1), {0, 6, 0});
  s->SetPoints({{1, 1}, {1, 5}});  // world points
  // The inverse runs through rotation and scale: world (1, 1) turned back by 90 degrees is (1,
  // -1), and halving it for the scale of 2 gives (0.5, -0.5).
  ExpectNear(s->GetPointPosition(0, SplineSpace::Local), {0.5f, -0.5f, 0});
  std::vector<Vector3> world = s->GetPoints();
  ASSERT_EQ(world.size(), 2u);
  ExpectNear(world[1], {1, 5, 0});
  EXPECT_EQ(s->pointCount(), 2);
}

TEST_F(SplineTest, FewPointsAndBadIndices) {
  SplineCurve* s = MakeSpline({});
  s->transform()->localPosition = {4, 4, 0};
  // Without points the curve falls back to the object's own position, with zero length and a zero
  // direction.
  ExpectNear(s->EvaluatePosition(0.5), {4, 4, 0});
  EXPECT_EQ(s->CalculateLength(), 0);
  EXPECT_EQ(s->EvaluateDirection(0.5), Vector3{});
  s->SetPoints({{1, 2}}, SplineSpace::Local);
  // A single point is the whole curve, whatever the fraction: local (1, 2) plus the offset (4, 4).
  ExpectNear(s->EvaluatePosition(0.7), {5, 6, 0});
  EXPECT_EQ(ThrownMessage([&] { s->GetPointPosition(1); }),
            "SplineCurve.GetPointPosition: point index 1 is outside 0..0");
  EXPECT_EQ(ThrownMessage([&] { s->SetPointPosition(-1, {}); }),
            "SplineCurve.SetPointPosition: point index -1 is outside 0..0");
  // Coincident points: no length, no division by zero.
  s->SetPoints({{0, 0}, {0, 0}}, SplineSpace::Local);
  ExpectNear(s->EvaluatePosition(0.5), {4, 4, 0});
  EXPECT_EQ(s->CalculateLength(), 0);
}

TEST_F(SplineTest, PositionerPlacesItsObjectAtAFractionAndFollowsTheSpline) {
  SplineCurve* s = MakeSpline({{0, 0}, {4, 0}}, SplineType::Linear);
  auto* p = app.CreateGameObject("Rider")->AddComponent<SplineAnchor>();
  p->SetPercent(0.5);  // no spline yet: nothing moves
  EXPECT_EQ(p->transform()->position(), Vector3{});
  p->spline = s;
  p->SetPercent(0.25);
  ExpectNear(p->transform()->position(), {1, 0, 0});
  // The value is clamped when it is stored, so percent() reports 1 rather than 7.
  p->SetPercent(7);
  EXPECT_EQ(p->percent(), 1);
  ExpectNear(p->transform()->position(), {4, 0, 0});
  s->transform()->localPosition = {0, 3, 0};
  // SetPercent is not called again; the frame step is what makes the anchor pick up the moved
  // spline.
  app.Step(1 / 60.f);
  ExpectNear(p->transform()->position(), {4, 3, 0});
  p->applyRotation = true;
  s->SetPoints({{0, 0}, {0, 2}}, SplineSpace::Local);
  p->SetPercent(0.5);
  // The spline now runs from (0, 3) to (0, 5) in world space, so its middle is (0, 4) and it
  // points straight up, a z angle of 90.
  ExpectNear(p->transform()->position(), {0, 4, 0});
  EXPECT_NEAR(p->transform()->eulerAngles().z, 90, 1e-4f);
  app.Destroy(s->gameObject());
  // The destroy takes effect at the end of this step, so the next one is the first to run without
  // the spline.
  app.Step(1 / 60.f);
  app.Step(1 / 60.f);  // an absent spline leaves the object where it is
  ExpectNear(p->transform()->position(), {0, 4, 0});
}

TEST_F(SplineTest, ShapeSplineInsertsRemovesAndSetsPoints) {
  ShapeSpline spline;
  spline.InsertPointAt(0, {0, 0});
  spline.InsertPointAt(1, {2, 0});
  // Inserting at the count appends, as above; inserting below it pushes later points up, so (2, 0)
  // moves to index 2.
  spline.InsertPointAt(1, {1, 1});  // between
  ASSERT_EQ(spline.GetPointCount(), 3);
  EXPECT_EQ(spline.GetPosition(1), (Vector3{1, 1, 0}));
  EXPECT_EQ(spline.GetPosition(2), (Vector3{2, 0, 0}));
  EXPECT_EQ(spline.GetTangentMode(1), ShapeTangentMode::Linear);
  spline.SetPosition(2, {3, 0});
  // Later points shift down by one, so the old indices 1 and 2 become 0 and 1.
  spline.RemovePointAt(0);
  ASSERT_EQ(spline.GetPointCount(), 2);
  EXPECT_EQ(spline.GetPosition(0), (Vector3{1, 1, 0}));
  EXPECT_EQ(spline.GetPosition(1), (Vector3{3, 0, 0}));
  uint64_t before = spline.revision();
  spline.Clear();
  EXPECT_EQ(spline.GetPointCount(), 0);
  // Clearing moves the revision on instead of resetting it, so comparing revisions reveals the
  // change.
  EXPECT_GT(spline.revision(), before);
}

TEST_F(SplineTest, ShapeSplineRejectsIndicesOutOfRange) {
  ShapeSpline spline;
  spline.InsertPointAt(0, {0, 0});
  struct Case {
    const char* expected;
    std::function<void()> call;
  };
  // Insertion accepts one index more than the other calls, because the count itself means append:
  // with one point its range is 0..1 and theirs is 0..0.
  const Case cases[] = {
      {"ShapeSpline.InsertPointAt: point index 2 is outside 0..1", [&] { spline.InsertPointAt(2, {}); }},
      {"ShapeSpline.GetPosition: point index 1 is outside 0..0", [&] { spline.GetPosition(1); }},
      {"ShapeSpline.SetPosition: point index -1 is outside 0..0", [&] { spline.SetPosition(-1, {}); }},
      {"ShapeSpline.RemovePointAt: point index 3 is outside 0..0", [&] { spline.RemovePointAt(3); }},
      {"ShapeSpline.SetTangentMode: point index 1 is outside 0..0",
       [&] { spline.SetTangentMode(1, ShapeTangentMode::Linear); }},
  };
  for (const auto& c : cases) EXPECT_EQ(ThrownMessage(c.call), c.expected);
  // None of the rejected calls added or removed a point.
  EXPECT_EQ(spline.GetPointCount(), 1);
}

TEST_F(SplineTest, TangentModesShapeTheTangents) {
  ShapeSpline spline;
  for (Vector3 p : {Vector3{0, 0}, Vector3{3, 3}, Vector3{6, 0}}) spline.InsertPointAt(spline.GetPointCount(), p);
  // The neighbours (0, 0) and (6, 0) lie level, so the smooth tangents run along x although the
  // point itself sits at y = 3.
  spline.SetTangentMode(1, ShapeTangentMode::Continuous);
  EXPECT_EQ(spline.GetTangentMode(1), ShapeTangentMode::Continuous);
  // Smooth tangents along the neighbours' span, mirrored.
  EXPECT_EQ(spline.GetRightTangent(1), (Vector3{1, 0, 0}));
  EXPECT_EQ(spline.GetLeftTangent(1), (Vector3{-1, 0, 0}));
  spline.SetLeftTangent(1, {-2, 1, 0});
  // In Continuous mode, setting one side also sets the other to its negative.
  EXPECT_EQ(spline.GetRightTangent(1), (Vector3{2, -1, 0}));
  spline.SetTangentMode(1, ShapeTangentMode::Broken);
  spline.SetRightTangent(1, {0, 1, 0});
  EXPECT_EQ(spline.GetLeftTangent(1), (Vector3{-2, 1, 0}));  // broken: untouched
  // Existing tangents survive a mode change.
  spline.SetTangentMode(1, ShapeTangentMode::Linear);
  spline.SetTangentMode(1, ShapeTangentMode::Continuous);
  // The value set while broken is still there; Continuous does not smooth it to (1, 0, 0) again.
  EXPECT_EQ(spline.GetRightTangent(1), (Vector3{0, 1, 0}));
}

TEST_F(SplineTest, ShapeOutlineRebuildsItsPolylineFromTheSpline) {
  auto* shape = app.CreateGameObject("Shape")->AddComponent<ShapeOutline>();
  ShapeSpline& spline = shape->spline();
  spline.InsertPointAt(0, {0, 0});
  spline.InsertPointAt(1, {2, 0});
  spline.InsertPointAt(2, {2, 2});
  // Edits only make the outline stale; its points appear when Rebuild runs.
  EXPECT_TRUE(shape->NeedsRefresh());
  EXPECT_TRUE(shape->builtPoints().empty());
  shape->Rebuild();
  EXPECT_FALSE(shape->NeedsRefresh());
  EXPECT_EQ(shape->builtPoints(), (std::vector<Vector3>{{0, 0}, {2, 0}, {2, 2}}));

  shape->transform()->localPosition = {1, 1, 0};
  // World points are worked out from the built local points at the time of the call, so moving the
  // object needs no Rebuild.
  EXPECT_EQ(shape->BuiltWorldPoints(), (std::vector<Vector3>{{1, 1}, {3, 1}, {3, 3}}));

  spline.isOpenEnded = false;
  shape->Rebuild();
  // A closed outline repeats its first point at the end, so three points become four.
  EXPECT_EQ(shape->builtPoints().back(), (Vector3{0, 0, 0}));
  EXPECT_EQ(shape->builtPoints().size(), 4u);

  spline.isOpenEnded = true;
  spline.SetTangentMode(1, ShapeTangentMode::Continuous);
  EXPECT_TRUE(shape->NeedsRefresh());
  shape->splineDetail = 8;
  shape->Rebuild();
  const auto& built = shape->builtPoints();
  // Point 1 is smooth, so both segments that meet there are subdivided: 1 + 2 * 8 = 17, with the
  // spline's own points at 0, 8 and 16.
  ASSERT_EQ(built.size(), 17u);  // the start, then 8 steps per curved segment
  EXPECT_EQ(built[0], (Vector3{0, 0, 0}));
  EXPECT_EQ(built[8], (Vector3{2, 0, 0}));
  EXPECT_EQ(built[16], (Vector3{2, 2, 0}));
  // The corner is rounded: the curve leaves the straight legs.
  bool offLegs = false;
  // The legs lie on y = 0 and x = 2, so a point has left both only when both distances exceed the
  // margin.
  for (Vector3 p : built) offLegs = offLegs || (std::abs(p.y) > 1e-3f && std::abs(p.x - 2) > 1e-3f);
  EXPECT_TRUE(offLegs);
}

TEST_F(SplineTest, FreehandDrawingKeepsOriginAndFirstDrawnPoint) {
  // What a freehand drawer does: two authored points, a point added at the end, linear, then the
  // first drawn point replaces the second authored one.
  auto* shape = app.CreateGameObject("Drawn")->AddComponent<ShapeOutline>();
  ShapeSpline& spline = shape->spline();
  spline.InsertPointAt(0, {0, 0});
  spline.InsertPointAt(1, {1, 0});
  shape->transform()->localPosition = {5, 5, 0};
  spline.SetPosition(0, {0, 0, 0});
  shape->Rebuild();
  // World (6, 7) less the object's (5, 5) is local (1, 2). Subtracting is enough because the
  // object is neither turned nor scaled.
  Vector3 drawn = Vector3{6, 7, 0} - shape->transform()->position();
  spline.InsertPointAt(spline.GetPointCount(), drawn);
  spline.SetTangentMode(spline.GetPointCount() - 1, ShapeTangentMode::Linear);
  shape->Rebuild();
  ASSERT_EQ(spline.GetPointCount(), 3);
  // Read before the removal, since index 2 is gone afterwards.
  Vector3 removed = spline.GetPosition(2);
  spline.RemovePointAt(2);
  spline.SetPosition(1, {removed.x, removed.y, 0});
  EXPECT_EQ(spline.GetPointCount(), 2);
  EXPECT_EQ(spline.GetPosition(1), (Vector3{1, 2, 0}));
  EXPECT_TRUE(shape->NeedsRefresh());
  EXPECT_EQ(shape->builtPoints().size(), 3u);  // not rebuilt yet
}

}  // namespace
}  // namespace engine
