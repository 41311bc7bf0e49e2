/*
 * Checks turn measurement, the curve limit and smoothing on polylines cut from circular arcs,
 * whose turns are known in advance: an arc split into equal pieces turns by its angle divided by
 * the number of pieces. LargestTurn is tested against fixed angles first, because the smoothing
 * test relies on it to judge its results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/CurveSmoothing.hpp"
#include "board/LevelGraph.hpp"

using namespace game;
using engine::Vector2;

namespace {

// Points on a circular arc from angle a0 to a1 (degrees), `count` of them.
std::vector<Vector2> Arc(float radius, float a0, float a1, int count) {
  std::vector<Vector2> out;
  for (int i = 0; i < count; ++i) {
    // Count points make count - 1 pieces: 4 points from 0 to 90 stand at 0, 30, 60 and 90 degrees.
    // An a1 below a0 runs clockwise.
    float a = (a0 + (a1 - a0) * float(i) / float(count - 1)) * 3.14159265f / 180;
    out.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return out;
}

float Heading(Vector2 from, Vector2 to) { return std::atan2(to.y - from.y, to.x - from.x) * 57.29578f; }

struct TurnCase {
  const char* name;
  std::vector<Vector2> points;
  float degrees;
};

TEST(CurveSmoothing, LargestTurnMeasuresTheSharpestBend) {
  // In the repeated-point case the zero-length piece has no direction, so the turn is measured
  // between the pieces on either side of it.
  const TurnCase cases[] = {
      {"a straight edge has no turn", {{0, 0}, {4, 0}}, 0},
      {"collinear points have no turn", {{0, 0}, {1, 0}, {3, 0}}, 0},
      {"a right angle turns 90", {{0, 0}, {1, 0}, {1, 1}}, 90},
      {"a repeated point is skipped", {{0, 0}, {1, 0}, {1, 0}, {2, 1}}, 45},
      {"an arc of 90 degrees in 4 pieces turns 22.5", Arc(3, 0, 90, 5), 22.5f},
  };
  for (const auto& c : cases) EXPECT_NEAR(LevelGraph::LargestTurn(c.points).degrees, c.degrees, 0.01f) << c.name;
}

TEST(CurveSmoothing, CheckCurvesAllowsEightDegreesAndNoMore) {
  LevelFile level;
  level.corners = {{{3, 0}}, {{0, 3}}};
  for (auto [count, ok] : {std::pair{12, true}, std::pair{11, false}}) {  // 90/11 = 8.2, 90/10 = 9
    // Arc counts points, so 12 pieces need 13 points and turn 7.5 degrees each, while 11 pieces
    // turn about 8.18.
    level.paths = {{{0, 1}, Arc(3, 0, 90, count + 1)}};
    EXPECT_EQ(LevelGraph::CheckCurves(level).empty(), ok) << count << " pieces";
  }
  level.paths = {{{0, 1}, Arc(3, 0, 90, 4)}};
  auto problems = LevelGraph::CheckCurves(level);
  ASSERT_EQ(problems.size(), 1u);
  // Tests only the start of the message, since both inner points turn by the same 30 degrees and
  // either may be named.
  EXPECT_EQ(problems[0].rfind("edge 0: turns 30 degrees at point ", 0), 0u) << problems[0];
}

TEST(CurveSmoothing, SmoothKeepsTheAuthoredPointsEndsAndLeavingDirections) {
  for (const auto& coarse : {Arc(3, 0, 90, 4), Arc(2, -60, 100, 6), Arc(4, 180, 20, 3)}) {
    auto smooth = CurveSmoothing::Smooth(coarse);
    EXPECT_LE(LevelGraph::LargestTurn(smooth).degrees, CurveSmoothing::kTargetTurn);
    ASSERT_GT(smooth.size(), coarse.size());
    EXPECT_EQ(smooth.front(), coarse.front());
    EXPECT_EQ(smooth.back(), coarse.back());
    // Every authored point is still on the curve, in order.
    size_t at = 0;
    for (Vector2 p : coarse) {
      while (at < smooth.size() && Vector2::Distance(smooth[at], p) > 1e-4f) ++at;
      // The search position carries over from one authored point to the next, so a point that
      // appears out of order counts as lost.
      EXPECT_LT(at, smooth.size()) << "lost a point";
    }
    EXPECT_NEAR(Heading(smooth[0], smooth[1]), Heading(coarse[0], coarse[1]), 0.05f);
    size_t n = smooth.size(), m = coarse.size();
    // Measured from the end inwards, because an edge can also be traced from its far corner.
    EXPECT_NEAR(Heading(smooth[n - 1], smooth[n - 2]), Heading(coarse[m - 1], coarse[m - 2]), 0.05f);
  }
  auto straight = std::vector<Vector2>{{0, 0}, {5, 0}};
  EXPECT_EQ(CurveSmoothing::Smooth(straight), straight);
}

}  // namespace
