/*
 * Checks the closest-point queries of edge and circle colliders and the segment helper. Shapes are
 * placed in the world through their object's transform. A query returns the point itself when it
 * lies within the shape, and otherwise the nearest point on the surface, which for an edge is the
 * polyline thickened by edgeRadius. Tests build their objects in the fixture's App and compare
 * each coordinate within kTol.
 */
#include <gtest/gtest.h>

#include "engine/App.hpp"
#include "engine/Colliders.hpp"
#include "engine/Log.hpp"

namespace engine {
namespace {

constexpr float kTol = 1e-4f;

// A macro, so that a failure is reported at the calling line. The do/while makes it one statement,
// and each argument is evaluated once. A braced expected value needs parentheses around it, or the
// preprocessor splits it at its comma.
#define EXPECT_NEAR_V2(actual, expected)    \
  do {                                      \
    Vector2 a_ = (actual), e_ = (expected); \
    EXPECT_NEAR(a_.x, e_.x, kTol) << "x";   \
    EXPECT_NEAR(a_.y, e_.y, kTol) << "y";   \
  } while (0)

class ColliderTest : public ::testing::Test {
 protected:
  ColliderTest() { Debug::SetQuiet(true); }
  // The points are local to the object and position moves them into the world. The app owns the
  // result, so the pointer is good only while the app and its object live.
  EdgeCollider2D* MakeEdge(std::vector<Vector2> points, float radius, Vector3 position = {}) {
    GameObject* go = app.CreateGameObject("edge");
    go->transform()->localPosition = position;
    auto* e = go->AddComponent<EdgeCollider2D>();
    e->SetPoints(points);
    e->edgeRadius = radius;
    return e;
  }
  App app;
};

struct Probe {
  const char* name;
  float radius;
  Vector2 point;
  Vector2 closest;
};

void PrintTo(const Probe& p, std::ostream* os) { *os << p.name; }

class EdgeClosestTest : public ColliderTest, public ::testing::WithParamInterface<Probe> {};

// An L-shaped polyline: (0,0) → (4,0) → (4,3).
TEST_P(EdgeClosestTest, ClosestPointIncludesTheRadius) {
  auto* e = MakeEdge({{0, 0}, {4, 0}, {4, 3}}, GetParam().radius);
  EXPECT_NEAR_V2(e->ClosestPoint(GetParam().point), GetParam().closest);
}

// Outside the shape the answer is the nearest point of the line moved by the radius towards the
// probe. StartCapDiagonal starts at (0,0) and goes 0.5 along (-3,-4)/5, giving (-0.3,-0.4);
// OutsideTheCorner does the same from (4,0) along (3,-4)/5. In the bend, (3.5,1) is 0.5 from the
// second segment but 1 from the first, so the answer is 4 - 0.2 = 3.8.
INSTANTIATE_TEST_SUITE_P(Cases, EdgeClosestTest,
                         ::testing::Values(Probe{"AboveFirstSegmentOnTheRadiusSurface", 0.5f, {1, 2}, {1, 0.5f}},
                                           Probe{"BelowFirstSegment", 0.5f, {2, -3}, {2, -0.5f}},
                                           Probe{"RightOfSecondSegment", 0.5f, {6, 1.5f}, {4.5f, 1.5f}},
                                           Probe{"InsideTheRadiusIsItself", 0.5f, {1, 0.3f}, {1, 0.3f}},
                                           Probe{"OnTheRadiusBoundaryIsItself", 0.5f, {1, 0.5f}, {1, 0.5f}},
                                           Probe{"OnTheLineIsItself", 0.5f, {3, 0}, {3, 0}},
                                           Probe{"StartCapStraightOn", 0.5f, {-2, 0}, {-0.5f, 0}},
                                           Probe{"StartCapDiagonal", 0.5f, {-3, -4}, {-0.3f, -0.4f}},
                                           Probe{"EndCap", 0.5f, {4, 5}, {4, 3.5f}},
                                           Probe{"InsideTheStartCap", 0.5f, {-0.3f, 0.3f}, {-0.3f, 0.3f}},
                                           Probe{"OutsideTheCorner", 0.5f, {7, -4}, {4.3f, -0.4f}},
                                           Probe{"NoRadiusSnapsToTheLine", 0, {1, 2}, {1, 0}},
                                           Probe{"NoRadiusEndCap", 0, {4, 5}, {4, 3}},
                                           Probe{"InsideTheBendPicksTheNearerSegment", 0.2f, {3.5f, 1}, {3.8f, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColliderTest, EdgePointsFollowTheObjectTransform) {
  auto* e = MakeEdge({{0, 0}, {4, 0}}, 0.5f, {10, 0, 0});
  EXPECT_NEAR_V2(e->ClosestPoint({12, 2}), (Vector2{12, 0.5f}));
  // Left of the start at (10,0), so the round cap reaches to 9.5.
  EXPECT_NEAR_V2(e->ClosestPoint({2, 0}), (Vector2{9.5f, 0}));
  auto world = e->WorldPoints();
  ASSERT_EQ(world.size(), 2u);
  EXPECT_NEAR_V2(world[1], (Vector2{14, 0}));

  // The new rotation has to count at the next query without another SetPoints. The edge now runs
  // from (10,0) to (10,4), so (12,2) meets it at (10,2) and the radius adds 0.5.
  e->transform()->localEulerAngles.z = 90;  // the edge now points up from (10,0)
  EXPECT_NEAR_V2(e->ClosestPoint({12, 2}), (Vector2{10.5f, 2}));
}

TEST_F(ColliderTest, AnEdgeUnderAParentUsesWorldSpace) {
  GameObject* parent = app.CreateGameObject("figure");
  parent->transform()->localPosition = {0, 5, 0};
  parent->transform()->localScale = {2, 2, 1};
  auto* e = MakeEdge({{0, 0}, {1, 0}}, 0);
  // The expected points need the edge to keep its local values when it is attached: scaled by 2
  // and moved up by 5, it runs from (0,5) to (2,5). Had it kept its world place, (1,7) would map
  // to (1,0).
  e->transform()->SetParent(parent->transform());
  EXPECT_NEAR_V2(e->ClosestPoint({1, 7}), (Vector2{1, 5}));
  EXPECT_NEAR_V2(e->ClosestPoint({5, 5}), (Vector2{2, 5}));
}

TEST_F(ColliderTest, ASinglePointEdgeIsADisc) {
  // One point makes no segment, so the query has to work from the point alone: (1,1) with radius 1
  // reaches up to (1,2).
  auto* e = MakeEdge({{1, 1}}, 1);
  EXPECT_NEAR_V2(e->ClosestPoint({1, 4}), (Vector2{1, 2}));
  EXPECT_NEAR_V2(e->ClosestPoint({1.5f, 1}), (Vector2{1.5f, 1}));
}

TEST_F(ColliderTest, SetPointsReplacesThePolylineAndEnabledFollowsSetEnabled) {
  auto* e = MakeEdge({{0, 0}, {1, 0}}, 0);
  EXPECT_EQ(e->pointCount(), 2);
  e->SetPoints({{0, 0}, {0, 1}, {1, 1}});
  EXPECT_EQ(e->pointCount(), 3);
  EXPECT_EQ(e->points()[2], (Vector2{1, 1}));
  e->SetEnabled(false);
  EXPECT_FALSE(e->enabled());
  EXPECT_FALSE(e->isActiveAndEnabled());
  e->SetEnabled(true);
  EXPECT_TRUE(e->isActiveAndEnabled());
}

TEST(ClosestPointOnSegment, ClampsToTheEndsAndHandlesADegenerateSegment) {
  EXPECT_EQ(ClosestPointOnSegment({0, 0}, {2, 0}, {1, 5}), (Vector2{1, 0}));
  EXPECT_EQ(ClosestPointOnSegment({0, 0}, {2, 0}, {-3, 1}), (Vector2{0, 0}));
  EXPECT_EQ(ClosestPointOnSegment({0, 0}, {2, 0}, {9, 1}), (Vector2{2, 0}));
  // Both ends coincide, so the squared length is 0 and a projection that divides by it would give
  // no number. The end itself has to come back.
  EXPECT_EQ(ClosestPointOnSegment({1, 1}, {1, 1}, {5, 5}), (Vector2{1, 1}));
}

struct CircleCase {
  const char* name;
  Vector3 position;
  // Applied to x and y alike, so the circle stays a circle.
  float scale;
  // In the object's local space, so the scale stretches it too.
  Vector2 offset;
  Vector2 point;
  Vector2 closest;
};

void PrintTo(const CircleCase& c, std::ostream* os) { *os << c.name; }

class CircleTest : public ColliderTest, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(CircleTest, ClosestPointIsOnTheCircleOrThePointItself) {
  GameObject* go = app.CreateGameObject("corner");
  go->transform()->localPosition = GetParam().position;
  go->transform()->localScale = {GetParam().scale, GetParam().scale, 1};
  auto* c = go->AddComponent<CircleCollider2D>();
  c->radius = 1;
  c->offset = GetParam().offset;
  EXPECT_NEAR_V2(c->ClosestPoint(GetParam().point), GetParam().closest);
}

// Outside goes from (2,0) along (3,4)/5 by radius 1 to (2.6,0.8); Scaled doubles the radius and
// reaches (3.2,1.6). In OffsetScaled the centre is 1 + 1 * 2 = 3 and the radius 2, which gives 5.
INSTANTIATE_TEST_SUITE_P(Cases, CircleTest,
                         ::testing::Values(CircleCase{"Outside", {2, 0, 0}, 1, {}, {5, 4}, {2.6f, 0.8f}},
                                           CircleCase{"Inside", {2, 0, 0}, 1, {}, {2.5f, 0}, {2.5f, 0}},
                                           CircleCase{"OnTheEdge", {2, 0, 0}, 1, {}, {3, 0}, {3, 0}},
                                           CircleCase{"Scaled", {2, 0, 0}, 2, {}, {5, 4}, {3.2f, 1.6f}},
                                           CircleCase{"Offset", {0, 0, 0}, 1, {0, 3}, {0, 10}, {0, 4}},
                                           CircleCase{"OffsetScaled", {1, 0, 0}, 2, {1, 0}, {10, 0}, {5, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
