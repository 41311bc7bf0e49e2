#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/LevelGraph.hpp"

using namespace game;

using engine::Vector2;

namespace {

// One edge for Figure, with a and b as indices into its corner list. The order matters: it sets
// the stored direction, which decides whether a route reports the edge as reversed.
struct EdgeSpec {
  int a, b;
  std::vector<Vector2> inner = {};  // points between the two corners
};

// Builds a level whose paths begin and end exactly on their corners, because the end points are
// copied from the corner list around the inner ones. Edge {0, 1, {{0, 0}}} becomes three points:
// corner 0, (0, 0), corner 1. Edge numbers in expected messages are positions in the edges
// argument. Corner indices are not range-checked.
LevelFile Figure(const std::vector<Vector2>& corners, const std::vector<EdgeSpec>& edges) {
  LevelFile level;
  for (auto c : corners) level.corners.push_back({c});
  for (const auto& e : edges) {
    LevelPath p;
    p.corners = {e.a, e.b};
    p.points.push_back(corners[e.a]);
    p.points.insert(p.points.end(), e.inner.begin(), e.inner.end());
    p.points.push_back(corners[e.b]);
    level.paths.push_back(p);
  }
  return level;
}

// Rectangle 0-1-2-3 with the flap 3-4-2: corners 2 and 3 have three edges each.
LevelFile Envelope() {
  return Figure({{-3, -2}, {3, -2}, {3, 2}, {-3, 2}, {0, 0}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {3, 4}, {4, 2}});
}

LevelFile Square() { return Figure({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}); }

// Checks that a route is a walk over every edge exactly once and that its points follow the edges.
void ExpectValidRoute(const LevelFile& level, const EulerRoute& route) {
  // The sizes are asserted first because the loop below indexes all three lists. A failed ASSERT
  // leaves only this helper; the calling test carries on.
  ASSERT_EQ(route.edges.size(), level.paths.size());
  ASSERT_EQ(route.corners.size(), route.edges.size() + 1);
  ASSERT_EQ(route.reversed.size(), route.edges.size());
  // A set drops duplicates, so if it is as large as the path list, no edge was run twice.
  std::set<int> used(route.edges.begin(), route.edges.end());
  EXPECT_EQ(used.size(), level.paths.size());
  for (std::size_t k = 0; k < route.edges.size(); ++k) {
    const LevelPath& p = level.paths[route.edges[k]];
    int from = route.corners[k], to = route.corners[k + 1];
    // Forward means travelled in stored order. For a path stored 3 to 0, a step from 0 to 3 is
    // backward, and reversed must then be true.
    bool forward = p.corners[0] == from && p.corners[1] == to;
    bool backward = p.corners[1] == from && p.corners[0] == to;
    EXPECT_TRUE(forward || backward) << "edge " << route.edges[k] << " does not join " << from << " and " << to;
    EXPECT_EQ(route.reversed[k], !forward);
  }
  // Matches the points against the figure by geometry, so a route with correct indices but wrongly
  // joined or unflipped points still fails.
  std::string why;
  EXPECT_TRUE(LevelGraph::RouteTracesFigure(level, route.points, &why)) << why;
}

// Looks for a fragment in any message, so further problems in the same figure do not disturb a
// test.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  return std::any_of(problems.begin(), problems.end(),
                     [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

}  // namespace

TEST(LevelGraphTest, DegreesAndOddCorners) {
  LevelFile envelope = Envelope();
  EXPECT_EQ(LevelGraph::Degrees(envelope), (std::vector<int>{2, 2, 3, 3, 2}));
  EXPECT_EQ(LevelGraph::OddCorners(envelope), (std::vector<int>{2, 3}));
  // With two odd corners a single stroke has to start at one of them and end at the other. With
  // none, as in the square, it can start at any corner that has edges.
  EXPECT_EQ(LevelGraph::ValidStartCorners(envelope), (std::vector<int>{2, 3}));
  EXPECT_TRUE(LevelGraph::IsConnected(envelope));
  EXPECT_EQ(LevelGraph::ValidStartCorners(Square()), (std::vector<int>{0, 1, 2, 3}));
}

TEST(LevelGraphTest, ConnectivityCountsOnlyCornersWithEdges) {
  // Corner 4 has no edge and must not show up as a third piece. Neither piece alone covers the
  // figure, so there is no valid start either.
  LevelFile two = Figure({{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}}, {{0, 1}, {2, 3}});
  auto pieces = LevelGraph::Pieces(two);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], (std::vector<int>{0, 1}));
  EXPECT_EQ(pieces[1], (std::vector<int>{2, 3}));
  EXPECT_FALSE(LevelGraph::IsConnected(two));
  EXPECT_TRUE(LevelGraph::ValidStartCorners(two).empty());

  // The unused corner 2 does not break connectivity, yet a level without any edges does not count
  // as connected.
  LevelFile spare = Figure({{0, 0}, {2, 0}, {9, 9}}, {{0, 1}});
  EXPECT_TRUE(LevelGraph::IsConnected(spare));
  EXPECT_FALSE(LevelGraph::IsConnected(LevelFile{}));
}

TEST(LevelGraphTest, EnvelopeRouteStartsAtAnOddCorner) {
  LevelFile envelope = Envelope();
  auto route = LevelGraph::FindEulerRoute(envelope);
  ASSERT_TRUE(route) << route.error();
  // Both odd corners would do; this pins the choice to the lower one, corner 2 at (3, 2), which
  // forces the end to be corner 3.
  EXPECT_EQ(route->corners.front(), 2);
  EXPECT_EQ(route->corners.back(), 3);
  ExpectValidRoute(envelope, *route);
  EXPECT_EQ(route->points.front(), Vector2(3, 2));
}

TEST(LevelGraphTest, ClosedFigureStartsAtCornerZeroAndReturns) {
  LevelFile square = Square();
  auto route = LevelGraph::FindEulerRoute(square);
  ASSERT_TRUE(route) << route.error();
  EXPECT_EQ(route->corners.front(), 0);
  EXPECT_EQ(route->corners.back(), 0);
  ExpectValidRoute(square, *route);
  // Four edges of two points make 8, less the 3 joints that neighbouring edges share, which leaves
  // 5. The closing point stays, although it equals the first.
  EXPECT_EQ(route->points.size(), 5u);

  // With corner 0 unused, the lowest corner with edges starts.
  LevelFile shifted = Figure({{9, 9}, {-2, -2}, {2, -2}, {0, 2}}, {{1, 2}, {2, 3}, {3, 1}});
  auto r2 = LevelGraph::FindEulerRoute(shifted);
  ASSERT_TRUE(r2) << r2.error();
  EXPECT_EQ(r2->corners.front(), 1);
}

TEST(LevelGraphTest, RoutePointsFollowCurvedEdgesInTravelDirection) {
  // A lens: two curved edges and a chord between two corners; corner 0 and 1 both odd.
  LevelFile lens = Figure({{-2, 0}, {2, 0}},
                          {{1, 0, {{1, 1}, {0, 1.4f}, {-1, 1}}}, {0, 1, {{-1, -1}, {0, -1.4f}, {1, -1}}}, {0, 1}});
  auto route = LevelGraph::FindEulerRoute(lens);
  ASSERT_TRUE(route) << route.error();
  ExpectValidRoute(lens, *route);
  EXPECT_EQ(route->corners.front(), 0);
  // 3 + 4 + 4 points, shared corner points counted once.
  EXPECT_EQ(route->points.size(), 1u + 4u + 4u + 1u);
  // The walk is 0, 1, 0, 1, and edge 0 is the only one stored from 1 to 0. Taken in the middle it
  // would run forward, as would the other two, and nothing would be reversed. The check therefore
  // also depends on edge 0 coming first or last.
  EXPECT_TRUE(std::find(route->reversed.begin(), route->reversed.end(), true) != route->reversed.end());
}

TEST(LevelGraphTest, HierholzerSplicesSubtours) {
  // Two triangles sharing corner 0; a greedy walk from 0 closes the first triangle before seeing the second.
  LevelFile bowtie =
      Figure({{0, 0}, {-3, 2}, {-3, -2}, {3, 2}, {3, -2}}, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {3, 4}, {4, 0}});
  auto route = LevelGraph::FindEulerRoute(bowtie);
  ASSERT_TRUE(route) << route.error();
  // A route that ended after the first triangle would hold 3 of the 6 edges and fail the size
  // check.
  ExpectValidRoute(bowtie, *route);
}

TEST(LevelGraphTest, NoRouteExplainsWhy) {
  // Square with both diagonals meeting at a centre corner: four corners of degree 3.
  LevelFile crossed = Figure({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}, {0, 0}},
                             {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {4, 2}, {1, 4}, {4, 3}});
  auto route = LevelGraph::FindEulerRoute(crossed);
  ASSERT_FALSE(route);
  EXPECT_NE(route.error().find("4 corners have an odd number of edges"), std::string::npos) << route.error();

  // A closed square plus a separate edge. Only corners 4 and 5 are odd, which one stroke would
  // allow, so the failure can come only from the two pieces.
  LevelFile apart = Figure({{0, 0}, {2, 0}, {0, 3}, {2, 3}, {1, 5}, {1, 7}}, {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}});
  auto r2 = LevelGraph::FindEulerRoute(apart);
  ASSERT_FALSE(r2);
  EXPECT_NE(r2.error().find("falls apart into 2 pieces"), std::string::npos) << r2.error();

  EXPECT_FALSE(LevelGraph::FindEulerRoute(LevelFile{}));
}

TEST(LevelGraphTest, LargeFigureRouteIsComplete) {
  // A 40 x 25 torus grid: every corner has four edges.
  const int w = 40, h = 25;
  // All corners are placed before any path, since paths copy the positions of neighbours with
  // higher indices. Each corner adds an edge to the next column and the next row, wrapping at the
  // border: corner 39 joins 0 and 79. That gives 1000 corners and 2000 edges.
  LevelFile grid;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) grid.corners.push_back({{static_cast<float>(x), static_cast<float>(y)}});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int v = y * w + x;
      for (int n : {y * w + (x + 1) % w, ((y + 1) % h) * w + x})
        grid.paths.push_back({{v, n}, {grid.corners[v].position, grid.corners[n].position}});
    }
  auto route = LevelGraph::FindEulerRoute(grid);
  ASSERT_TRUE(route) << route.error();
  ExpectValidRoute(grid, *route);
}

// The largest figure a level may hold is checked whole; the checks look only at near neighbours.
TEST(LevelGraphTest, TheLargestFigureIsCheckedAndItsOneCrossingFound) {
  const int w = 25, h = 20;
  LevelFile grid;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) grid.corners.push_back({{1.5f * float(x), 1.5f * float(y)}});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int v = y * w + x;
      // No wrapping here, so rows give 24 * 20 = 480 edges and columns 25 * 19 = 475, together
      // 955. Replacing one and adding one below makes 956.
      if (x + 1 < w) grid.paths.push_back({{v, v + 1}, {grid.corners[v].position, grid.corners[v + 1].position}});
      if (y + 1 < h) grid.paths.push_back({{v, v + w}, {grid.corners[v].position, grid.corners[v + w].position}});
    }
  // One diagonal across the first square crosses nothing but runs between corners 1 and 25.
  grid.paths.back() = {{0, w + 1}, {grid.corners[0].position, grid.corners[w + 1].position}};
  // The two diagonals of the first square, (0, 0) to (1.5, 1.5) and (1.5, 0) to (0, 1.5), meet at
  // (0.75, 0.75). This one is added last, so the message, reported on the lower-numbered edge,
  // must name index size - 1.
  grid.paths.push_back({{1, w}, {grid.corners[1].position, grid.corners[w].position}});
  ASSERT_LE(grid.paths.size(), kMaxLevelEdges);
  auto problems = LevelGraph::CheckFairness(grid);
  // Only messages about crossings are kept, so other complaints about this grid do not affect the
  // count.
  std::vector<std::string> crossings;
  for (const auto& p : problems)
    if (p.find("cross") != std::string::npos) crossings.push_back(p);
  ASSERT_EQ(crossings.size(), 1u) << (problems.empty() ? "" : problems.front());
  EXPECT_NE(crossings[0].find("crosses edge " + std::to_string(grid.paths.size() - 1) + " at (0.75, 0.75)"),
            std::string::npos)
      << crossings[0];
}

TEST(LevelGraphTest, DifficultyCountsStuckStrokes) {
  // A cycle can never get stuck.
  EXPECT_FLOAT_EQ(LevelGraph::Difficulty(Square()), 0.0f);
  // A path of three edges: a stroke starting at an inner corner (half of the starts) is stuck after one side.
  LevelFile path = Figure({{0, 0}, {2, 0}, {4, 0}, {6, 0}}, {{0, 1}, {1, 2}, {2, 3}});
  float d = LevelGraph::Difficulty(path);
  // The margin leaves room for sampling: the value is an estimate, not an exact fraction.
  EXPECT_NEAR(d, 0.5f, 0.04f);
  EXPECT_EQ(d, LevelGraph::Difficulty(path));  // fixed seed
  // The envelope: starts at the three even corners always fail, so at least 3/5.
  float envelope = LevelGraph::Difficulty(Envelope());
  // Corners 0, 1 and 4 are the even ones. Corners 2 and 3 are joined by three separate ways
  // (directly, over 4, over 1 and 0), so a stroke from either that goes on while an edge is free
  // covers everything, which keeps the value below 1.
  EXPECT_GE(envelope, 0.6f - 0.03f);
  EXPECT_LT(envelope, 1.0f);
  EXPECT_FLOAT_EQ(LevelGraph::Difficulty(LevelFile{}), 0.0f);
}

TEST(LevelGraphTest, CheckLevelPassesAFairFigure) {
  LevelFile envelope = Envelope();
  // The figure carries no hint, so this also shows that a missing hint is not reported as a
  // problem.
  EXPECT_TRUE(LevelGraph::CheckLevel(envelope).empty());
}

// The label becomes the test name, and expected is a fragment that at least one message must
// contain.
struct FairnessCase {
  const char* label;
  LevelFile level;
  const char* expected;
};

class FairnessTest : public testing::TestWithParam<FairnessCase> {};

TEST_P(FairnessTest, EachCheckFailsOnACraftedFigure) {
  const auto& c = GetParam();
  auto problems = LevelGraph::CheckLevel(c.level);
  EXPECT_TRUE(Mentions(problems, c.expected))
      << c.label << "; got " << problems.size() << " problems" << (problems.empty() ? "" : ", first: " + problems[0]);
}

namespace {

LevelFile WithLastPointOff() {
  LevelFile l = Envelope();
  l.paths[3].points.back() = {-3, -1};
  return l;
}
LevelFile WithFirstPointOff() {
  LevelFile l = Envelope();
  l.paths[0].points.front() = {-2.9f, -2};
  return l;
}
LevelFile WithCrossing(bool allowed) {
  // Square with both diagonals, no centre corner; plus a roof so the corner degrees allow one stroke.
  LevelFile l = Figure({{-3, -3}, {3, -3}, {3, 2}, {-3, 2}, {0, 5}},
                       {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {3, 4}, {4, 2}, {0, 2}, {1, 3}});
  l.crossings = allowed;
  return l;
}
LevelFile WithLooseHint() {
  LevelFile l = Envelope();
  LevelHint hint;
  hint.speed = 3;
  hint.points = {{3, 2}, {-3, 2}, {0, 0}};  // 2 -> 3 -> 4 and stops
  l.hint = hint;
  return l;
}
LevelFile WithStillHint() {
  LevelFile l = Envelope();
  auto route = LevelGraph::FindEulerRoute(l);
  LevelHint hint;
  hint.points = route->points;
  l.hint = hint;
  return l;
}
LevelFile WithSplineHintMissing() {
  LevelFile l = Envelope();
  l.useSpline = true;
  LevelHint hint;
  hint.speed = 3;
  hint.points = LevelGraph::FindEulerRoute(l)->points;
  l.hint = hint;
  return l;
}
LevelFile WithCurvedCrossing() {
  // The crossing figure with crossings allowed, but one diagonal bends a little: curves never cross.
  LevelFile l = WithCrossing(true);
  l.paths[6].points.insert(l.paths[6].points.begin() + 1, Vector2{0.1f, -0.6f});
  return l;
}
LevelFile WithEdgesTooClose() {
  // Two long sides 0.7 apart that share no corner; two level line widths (0.8) are needed.
  return Figure({{-3, 0}, {3, 0}, {2, 0.7f}, {-2, 0.7f}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
}
LevelFile OffScreen() {
  LevelFile l = Envelope();
  for (auto& c : l.corners) c.position = c.position * 2;
  for (auto& p : l.paths)
    for (auto& q : p.points) q = q * 2;
  return l;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Table, FairnessTest,
    testing::Values(
        FairnessCase{"last point off its corner", WithLastPointOff(),
                     "edge 3: last point (-3, -1) is not on corner 0 (-3, -2)"},
        FairnessCase{"first point off its corner", WithFirstPointOff(),
                     "edge 0: first point (-2.9, -2) is not on corner 0 (-3, -2)"},
        FairnessCase{"corners too close", Figure({{0, 0}, {1, 0}, {0.5f, 3}}, {{0, 1}, {1, 2}, {2, 0}}),
                     "corner 1: only 1 from corner 0"},
        FairnessCase{"corner near a foreign edge",
                     Figure({{-3, 0}, {3, 0}, {0, 0.4f}, {0, 4}}, {{0, 1}, {1, 3}, {3, 2}, {2, 0}}),
                     "corner 2: only 0.4 from edge 0, which it does not belong to"},
        FairnessCase{"edges leaving too close in angle", Figure({{0, 0}, {4, 0}, {4, 1}}, {{0, 1}, {1, 2}, {2, 0}}),
                     "corner 0: edges 0 and 2 leave only 14.036 degrees apart"},
        FairnessCase{"crossing without permission", WithCrossing(false), "edge 6: crosses edge 7 at (0, -0.5)"},
        FairnessCase{"edges running along each other",
                     Figure({{-3, 0}, {3, 0}, {0, 3}}, {{0, 1}, {1, 2}, {2, 0}, {0, 1, {{0, 0}}}}), "runs along edge"},
        FairnessCase{"curved edge crossing itself",
                     Figure({{-3, 0}, {3, 0}, {0, 4}}, {{0, 1, {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}}, {1, 2}, {2, 0}}),
                     "crosses itself"},
        FairnessCase{"coinciding points", Figure({{-3, 0}, {3, 0}, {0, 4}}, {{0, 1, {{0, 0}, {0, 0}}}, {1, 2}, {2, 0}}),
                     "edge 0: points 1 and 2 coincide"},
        FairnessCase{"corner without edges", Figure({{-3, 0}, {3, 0}, {0, 4}, {0, -4}}, {{0, 1}, {1, 2}, {2, 0}}),
                     "corner 3: belongs to no edge"},
        FairnessCase{"four odd corners",
                     Figure({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}}),
                     "4 corners have an odd number of edges (corners 0, 1, 2, 3)"},
        FairnessCase{"two pieces", Figure({{-3, 0}, {-1, 0}, {1, 0}, {3, 0}}, {{0, 1}, {2, 3}}),
                     "figure: falls apart into 2 pieces: corners {0, 1} and {2, 3}"},
        FairnessCase{"no edges", LevelFile{}, "figure: has no edges"},
        FairnessCase{"outside the play area", OffScreen(), "lies outside the play area"},
        FairnessCase{"curved edges crossing", WithCurvedCrossing(),
                     "edge 6: crosses edge 7 at (0.11, -0.591) (curved edges may not cross)"},
        FairnessCase{"edges closer than two line widths", WithEdgesTooClose(),
                     "edge 0: comes within 0.7 of edge 2, which shares no corner with it (at least 0.8"},
        FairnessCase{"hint stops early", WithLooseHint(), "hint: does not trace the figure"},
        FairnessCase{"hint never moves", WithStillHint(), "hint: speed 0 never draws the route"},
        FairnessCase{"spline level hint without spline", WithSplineHintMissing(), "hint: plays its \"spline\" route"}),
    [](const testing::TestParamInfo<FairnessCase>& info) {
      std::string name;
      for (char ch : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(LevelGraphTest, CrossingsAllowedWhenTheLevelSaysSo) {
  EXPECT_TRUE(Mentions(LevelGraph::CheckFairness(WithCrossing(false)), "crosses edge"));
  EXPECT_TRUE(LevelGraph::CheckLevel(WithCrossing(true)).empty());
}

TEST(LevelGraphTest, EdgesMeetingAtTheirSharedCornerAreNoCrossing) {
  LevelFile triangle = Figure({{-3, -2}, {3, -2}, {0, 3}}, {{0, 1}, {1, 2}, {2, 0}});
  // Neighbouring edges touch at their common corner, and that contact must not be reported as a
  // crossing.
  EXPECT_TRUE(LevelGraph::CheckFairness(triangle).empty());
}

TEST(LevelGraphTest, RouteTracesFigureRejectsWrongRoutes) {
  LevelFile envelope = Envelope();
  auto route = LevelGraph::FindEulerRoute(envelope);
  ASSERT_TRUE(route);
  std::string why;
  EXPECT_TRUE(LevelGraph::RouteTracesFigure(envelope, route->points, &why)) << why;

  auto shifted = route->points;
  shifted[0] = {10, 10};
  EXPECT_FALSE(LevelGraph::RouteTracesFigure(envelope, shifted, &why));
  EXPECT_NE(why.find("does not start on a corner"), std::string::npos) << why;

  auto repeated = route->points;
  // The envelope's edges are straight, so each route point is a corner, and appending the last but
  // one goes back over the final edge. By then all six are used up.
  repeated.push_back(repeated[repeated.size() - 2]);  // runs the last edge again
  EXPECT_FALSE(LevelGraph::RouteTracesFigure(envelope, repeated, &why));
  EXPECT_NE(why.find("no untraced edge"), std::string::npos) << why;
}

TEST(LevelGraphTest, FormatsNumbersShort) {
  EXPECT_EQ(LevelGraph::FormatPoint({2, 1}), "(2, 1)");
  // Values are rounded to three decimals and trailing zeros dropped; a tiny negative must come out
  // as 0, without a minus sign.
  EXPECT_EQ(LevelGraph::FormatPoint({-0.0001f, 1.25f}), "(0, 1.25)");
  EXPECT_EQ(LevelGraph::FormatNumber(14.0362f), "14.036");
}

TEST(LevelGraphTest, PlayerGradeCountsEdgesChoicesStartsAndLateMistakes) {
  // A cycle of four: four edges, no choice, every corner a start, never stuck.
  EXPECT_FLOAT_EQ(LevelGraph::PlayerGrade(Square()), 4.0f);
  // A path of three: two valid starts (+2); a stroke from an inner corner is stuck after one or
  // two of the three edges, late (two of three) half of those times.
  LevelFile path = Figure({{0, 0}, {2, 0}, {4, 0}, {6, 0}}, {{0, 1}, {1, 2}, {2, 3}});
  float grade = LevelGraph::PlayerGrade(path);
  // Three edges plus two starts give 5, and late mistakes must add something, but less than 2.
  EXPECT_GT(grade, 5.0f);
  EXPECT_LT(grade, 5.0f + 4 * 0.5f);
  // The envelope: six edges, two corners of three edges, two valid starts, and late mistakes.
  float envelope = LevelGraph::PlayerGrade(Envelope());
  // The fixed parts sum to 10, so late mistakes must add more than 0 and less than 4.
  EXPECT_GT(envelope, 6 + 2 + 2);
  EXPECT_LT(envelope, 6 + 2 + 2 + 4);
  EXPECT_FLOAT_EQ(LevelGraph::PlayerGrade(LevelFile{}), 0.0f);
}

TEST(LevelGraphTest, MirrorSymmetryNeedsEveryCornerAndEdgeMirrored) {
  EXPECT_TRUE(LevelGraph::IsMirrorSymmetric(Square()));
  EXPECT_TRUE(LevelGraph::IsMirrorSymmetric(Envelope()));
  // A corner moved off its mirror place breaks it; so does an edge whose mirror edge is missing.
  LevelFile leaning = Figure({{-2, 0}, {2, 0}, {0.5f, 3}}, {{0, 1}, {1, 2}, {2, 0}});
  EXPECT_FALSE(LevelGraph::IsMirrorSymmetric(leaning));
  // Mirrored left to right, corners 0 and 1 swap, as do 2 and 3, so diagonal 0-2 would need an
  // edge 1-3. The corners alone are symmetric here, which shows that edges are compared too.
  LevelFile oneDiagonal = Figure({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}});
  EXPECT_FALSE(LevelGraph::IsMirrorSymmetric(oneDiagonal));
  EXPECT_FALSE(LevelGraph::IsMirrorSymmetric(LevelFile{}));
}

TEST(LevelGraphTest, EdgesApartOrCrossingStraightAreLegible) {
  // Sides 0.9 apart pass; the same figure with thicker lines does not.
  LevelFile apart = Figure({{-3, 0}, {3, 0}, {2, 0.9f}, {-2, 0.9f}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
  EXPECT_TRUE(LevelGraph::CheckLegibility(apart).empty());
  apart.levelLineWidth = 0.5f;
  EXPECT_TRUE(Mentions(LevelGraph::CheckLegibility(apart), "comes within 0.9 of edge 2"));
  // Straight diagonals that cross where crossings are allowed are no problem, however close they come.
  EXPECT_TRUE(LevelGraph::CheckLegibility(WithCrossing(true)).empty());
  EXPECT_TRUE(Mentions(LevelGraph::CheckLegibility(WithCrossing(false)), "comes within 0 of edge 7"));
}

TEST(LevelGraphTest, TheFigureFillsTheFreeBoard) {
  // The play screen's 1080 x 1920 canvas less a 300 top bar and 440 of bottom controls.
  const LevelGraph::BoardArea board{1080, 1920, 300, 440};
  EXPECT_FLOAT_EQ(board.WorldWidth(10), 11.25f);
  EXPECT_FLOAT_EQ(board.WorldHeight(10), 20 * 1180.0f / 1920);
  LevelFile envelope = Envelope();  // 6 wide, 4 high
  EXPECT_NEAR(LevelGraph::BoardFill(envelope, board), 6 / 11.25f, 1e-5f);
  auto problems = LevelGraph::CheckBoardFill(envelope, board);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("figure: fills only 53.333% of the free board at cameraSize 10"), std::string::npos)
      << problems[0];
  envelope.cameraSize = 9;  // the camera closer in: 6 of 10.125
  EXPECT_TRUE(LevelGraph::CheckBoardFill(envelope, board).empty());
  // A tall figure counts by its height against the board's height.
  LevelFile pole = Figure({{0, -3.5f}, {0, 3.5f}}, {{0, 1}});
  EXPECT_NEAR(LevelGraph::BoardFill(pole, board), 7 / board.WorldHeight(10), 1e-5f);
  EXPECT_TRUE(LevelGraph::CheckBoardFill(pole, board).empty());
}
