/*
 * Plays touches into a level, frame by frame, and checks what the stroke does: which corner and
 * edge it takes, what line is drawn, and when it arrives, fails or completes. A test builds a
 * small figure first, then sends a touch that begins, which picks the start corner, and then
 * moves, which take an edge and follow it. State carries over between frames in the level, so the
 * number and order of the frames matter as much as the positions. Parameterised suites cover
 * distances and ties, while the later tests cover second fingers, cancelled touches, UI over the
 * board, the pencil and the hint. The last two tests call static helpers of the level directly and
 * need no board.
 */
#include <gtest/gtest.h>

#include "BoardFixture.hpp"
#include "board/OneLineHint.hpp"
#include "engine/UI.hpp"
#include "flow/OneLineManager.hpp"
#include "sdk/vibration/Vibrator.hpp"

using namespace game;

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace boardtest {
namespace {

// c0 (-4, 0) to c1 (4, 0) through five points, and a spur c1 to c2 (4, 2) so that reaching c1
// does not complete the figure.
LevelFile LineWithSpur() { return Figure({{-4, 0}, {4, 0}, {4, 2}}, {{0, 1, Line({-4, 0}, {4, 0}, 5)}, {1, 2, {}}}); }

// Adds nothing to BoardTest. It gives the unparameterised tests a suite name of their own, as
// GoogleTest wants all tests of one suite to share one fixture class.
class Tracing : public BoardTest {};

// ---- start corner

struct StartCase {
  // Each case needs exactly three corners, because the test joins them with the fixed edges 0-1,
  // 1-2 and 2-0.
  std::vector<Vector2> corners;
  Vector2 touch;
  // An index into corners in the order listed, so reordering the list changes the expected value
  // even when the positions stay the same.
  int expectedCorner;
};

class StartCorner : public BoardTest, public ::testing::WithParamInterface<StartCase> {};

// Only a Began frame is sent, so the checks see the state after the corner is picked and before an
// edge is taken.
TEST_P(StartCorner, ATouchStartsAtTheNearestCornerAndTheFirstListedWinsATie) {
  const StartCase& c = GetParam();
  Build(Figure(c.corners, {{0, 1, {}}, {1, 2, {}}, {2, 0, {}}}));
  Began(c.touch);
  EXPECT_EQ(CornerIndex(level->setCorner), c.expectedCorner);
  EXPECT_EQ(level->closestCornerIndex, c.expectedCorner);
  EXPECT_EQ(level->ind, -1);  // a touch that begins only picks the corner
  EXPECT_FALSE(DrawnLineShown(0));
}

// For the touch (7, 7) the squared distances are 130 to (-2, 0), 74 to (2, 0) and 58 to (0, 4), so
// index 2 wins. The three ties at (0, 0) lie 2 from both lower corners; swapping those corners, or
// listing the upper one first, shows that list order decides and not the position.
INSTANTIATE_TEST_SUITE_P(Cases, StartCorner,
                         ::testing::Values(
                             // far away from every corner: still the nearest one
                             StartCase{{{-2, 0}, {2, 0}, {0, 4}}, {-7, -7}, 0},
                             StartCase{{{-2, 0}, {2, 0}, {0, 4}}, {7, 7}, 2},
                             StartCase{{{-2, 0}, {2, 0}, {0, 4}}, {1.5f, 0.25f}, 1},
                             // exactly between c0 and c1: the first listed
                             StartCase{{{-2, 0}, {2, 0}, {0, 4}}, {0, 0}, 0},
                             StartCase{{{2, 0}, {-2, 0}, {0, 4}}, {0, 0}, 0},
                             StartCase{{{0, 4}, {2, 0}, {-2, 0}}, {0, 0}, 1}));

// ---- candidate edges

class CandidateTie : public BoardTest, public ::testing::WithParamInterface<bool> {};

// The edge to (4, 0.25) stands at y 0.0625 where x is 1, so it is closer to the touch than the
// flat edge, which is 0.125 away. In the unswapped run the flat edge is still taken, which shows
// that order in paths decides and not distance.
TEST_P(CandidateTie, OfTwoEdgesCoveringTheTouchTheFirstInPathsIsTaken) {
  const bool swapped = GetParam();
  // Both colliders, with their radius, cover (1, 0.125).
  std::vector<EdgeDef> edges = {{0, 1, {}}, {0, 2, {}}};
  // Swapping the edges but not the corners keeps ind at 0 in both runs, so the next corner is what
  // tells the two edges apart: 1 unswapped, 2 swapped.
  if (swapped) std::swap(edges[0], edges[1]);
  Build(Figure({{0, 0}, {4, 0}, {4, 0.25f}}, edges));
  Began({0, 0});
  Moved({1, 0.125f});
  EXPECT_TRUE(level->isEdge);
  EXPECT_EQ(level->ind, 0);
  EXPECT_EQ(level->hitEdge, level->paths[0].edge);
  EXPECT_EQ(CornerIndex(level->nextCorner), swapped ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, CandidateTie, ::testing::Bool());

// ---- the drawn line

struct LayoutCase {
  // Becomes the suffix of the generated test name, so it must be unique within the suite and hold
  // only letters, digits and underscores.
  const char* name;
  Vector2 finger;
  // The whole drawn line in order, with the projection of the finger on the edge as its last
  // point.
  std::vector<Vector3> expected;
};

class DrawnLineLayout : public BoardTest, public ::testing::WithParamInterface<LayoutCase> {};

// The edge's points lie at x -4, -2, 0, 2 and 4. The nearest point is itself left out of the line,
// since the finger may not have reached it yet; the line ends at the projection instead.
TEST_P(DrawnLineLayout, RunsThroughThePointsBeforeTheNearestOneThenToTheFinger) {
  const LayoutCase& c = GetParam();
  Build(LineWithSpur());
  Began({-4, 0});
  // Two equal moves are needed: the frame that takes the edge leaves the line hidden, and only the
  // next one lays it out and shows it.
  Moved({-3, 0.25f});  // starts tracing edge 0
  Moved({-3, 0.25f});  // follows it
  ASSERT_EQ(level->ind, 0);
  Moved(c.finger);
  // The finger is 0.25 above the edge, so the projection keeps its x and drops y to 0.
  EXPECT_EQ(level->linePoint, (Vector2{c.finger.x, 0}));
  EXPECT_EQ(DrawnLine(0), c.expected);
  EXPECT_TRUE(DrawnLineShown(0));
  EXPECT_FALSE(level->paths[0].isCompleted);
}

// In NearMiddle the finger at x 0.25 is nearest p2 at 0, which leaves p0 and p1 before it. In Tie,
// x -1 is 1 away from both p1 and p2; taking p1 leaves only p0, where taking p2 would have added
// (-2, 0) as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawnLineLayout,
    ::testing::Values(
        // nearest p0: start corner, finger
        LayoutCase{"NearFirst", {-3.5f, 0.25f}, {{-4, 0, 0}, {-3.5f, 0, 0}}},
        // nearest p2: p0, p1, finger
        LayoutCase{"NearMiddle", {0.25f, 0.25f}, {{-4, 0, 0}, {-2, 0, 0}, {0.25f, 0, 0}}},
        // nearest p4: p0 to p3, finger
        LayoutCase{"NearLast", {3.25f, 0.25f}, {{-4, 0, 0}, {-2, 0, 0}, {0, 0, 0}, {2, 0, 0}, {3.25f, 0, 0}}},
        // equally near p1 and p2: the first
        LayoutCase{"Tie", {-1, 0.25f}, {{-4, 0, 0}, {-1, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tracing, TheLineShrinksWhenTheFingerMovesBack) {
  Build(LineWithSpur());
  Began({-4, 0});
  Moved({-3, 0.25f});
  Moved({2.25f, 0.25f});
  EXPECT_EQ(DrawnLine(0).size(), 4u);
  Moved({-1.5f, 0.25f});
  EXPECT_EQ(DrawnLine(0), (std::vector<Vector3>{{-4, 0, 0}, {-1.5f, 0, 0}}));
}

TEST_F(Tracing, StartingAnEdgeAddsTheStartCornerTwiceAndKeepsTheLineHidden) {
  Build(LineWithSpur());
  Began({-4, 0});
  Moved({-3, 0.25f});
  EXPECT_EQ(level->ind, 0);
  EXPECT_EQ(CornerIndex(level->nextCorner), 1);
  // Both adds write the slot before the finger point, slot 0; the next frame rewrites the line.
  ASSERT_EQ(DrawnLine(0).size(), 2u);
  EXPECT_EQ(DrawnLine(0)[0], (Vector3{-4, 0, 0}));
  EXPECT_FALSE(DrawnLineShown(0));
  // The level's own edgeCol takes on the points of the edge being traced.
  EXPECT_EQ(level->edgeCol->points(), level->paths[0].edge->points());
}

// ---- direction

TEST_F(Tracing, EnteringFromTheSecondCornerReversesAndEnteringFromTheFirstRestores) {
  // Two edges between c0 and c1: the straight one and one over (0, 4).
  Build(Figure({{-4, 0}, {4, 0}}, {{0, 1, Line({-4, 0}, {4, 0}, 3)}, {0, 1, {{-4, 0}, {0, 4}, {4, 0}}}}));
  // Starts at c1, the second corner of both edges, so each of them has to be walked against its
  // authored order.
  Began({4, 0});
  Moved({3, 0.25f});
  ASSERT_EQ(level->ind, 0);
  EXPECT_TRUE(level->paths[0].pathReversed);
  EXPECT_EQ(PointPosition(0, 0), (Vector2{4, 0}));
  EXPECT_EQ(PointPosition(0, 2), (Vector2{-4, 0}));
  EXPECT_EQ(CornerIndex(level->nextCorner), 0);

  // Over to the curved edge, which is also entered from c1; edge 0 stays reversed.
  Moved({2, 2});
  // (2, 2) is the middle of the slope from (0, 4) to (4, 0) and far from the straight edge, so
  // only the curved edge can be taken here.
  ASSERT_EQ(level->ind, 1);
  EXPECT_TRUE(level->paths[1].pathReversed);
  EXPECT_TRUE(level->paths[0].pathReversed);
  // Leaving an edge untraced clears the line that was drawn for it.
  EXPECT_EQ(DrawnLine(0).size(), 0u);
  MoveTo({2, 2}, {0, 4});
  MoveTo({0, 4}, {-4, 0});
  ASSERT_TRUE(level->paths[1].isCompleted);
  ASSERT_EQ(CornerIndex(level->setCorner), 0);

  // From c0, edge 0's first corner: back in authored order.
  Moved({-2, 0.25f});
  // Edge 0 was abandoned and not completed, so it can still be taken, this time from its other
  // end.
  ASSERT_EQ(level->ind, 0);
  EXPECT_FALSE(level->paths[0].pathReversed);
  EXPECT_EQ(PointPosition(0, 0), (Vector2{-4, 0}));
  EXPECT_EQ(CornerIndex(level->nextCorner), 1);
}

// ---- arrival

struct ArrivalCase {
  const char* name;
  float edgeJumpDistance;
  float lastProjectionX;  // the projection the arrival test reads, from the frame before
  Vector2 finger;
  bool arrives;
};

class Arrival : public BoardTest, public ::testing::WithParamInterface<ArrivalCase> {};

// The finger's own position settles only which corner is nearest. The distance test uses
// linePoint, which the setup therefore fixes with a separate move one frame earlier.
TEST_P(Arrival, NeedsTheFarCornerNearestAndTheLastProjectionStrictlyWithinTheJumpDistance) {
  const ArrivalCase& c = GetParam();
  LevelFile file = LineWithSpur();
  file.edgeJumpDistance = c.edgeJumpDistance;
  Build(file);
  Began({-4, 0});
  Moved({-3, 0.25f});
  Moved({-3, 0.25f});
  // Sets the projection for the next frame. The asserts after it make sure that this move has not
  // already arrived, which would make the real check meaningless.
  Moved({c.lastProjectionX, 0.25f});
  ASSERT_EQ(level->linePoint, (Vector2{c.lastProjectionX, 0}));
  ASSERT_EQ(level->ind, 0);
  Moved(c.finger);
  EXPECT_EQ(level->paths[0].isCompleted, c.arrives);
  if (c.arrives) {
    EXPECT_EQ(level->ind, -1);
    EXPECT_EQ(CornerIndex(level->setCorner), 1);
    EXPECT_FALSE(level->nextCorner);
    EXPECT_EQ(level->lastPathIndex, 0);
    // On arrival the line is the edge's full list of points, ending exactly on the corner instead
    // of at a projection.
    EXPECT_EQ(DrawnLine(0), (std::vector<Vector3>{{-4, 0, 0}, {-2, 0, 0}, {0, 0, 0}, {2, 0, 0}, {4, 0, 0}}));
    EXPECT_TRUE(DrawnLineShown(0));
    EXPECT_FALSE(level->allCompleted);
    EXPECT_TRUE(level->isUpdating);
  } else {
    EXPECT_EQ(level->ind, 0);
    EXPECT_EQ(CornerIndex(level->setCorner), 0);
  }
}

// The far corner is at x 4. A projection at 3.5 leaves a gap of 0.5, below 1, and arrives; one at
// 3 leaves exactly 1 and does not. In the last case the finger is about 1.27 from c1 but 0.79 from
// c2, so the gap of 0.5 does not help.
INSTANTIATE_TEST_SUITE_P(Cases, Arrival,
                         ::testing::Values(ArrivalCase{"Within", 1, 3.5f, {3.75f, 0.25f}, true},
                                           ArrivalCase{"ExactlyAtTheJumpDistance", 1, 3, {3.75f, 0.25f}, false},
                                           ArrivalCase{"ShorterJumpDistance", 0.5f, 3.25f, {3.75f, 0.25f}, false},
                                           ArrivalCase{"ShorterJumpDistanceWithin", 0.5f, 3.75f, {3.75f, 0.25f}, true},
                                           // beside the far corner, but nearer c2
                                           ArrivalCase{"AnotherCornerNearer", 1, 3.5f, {3.75f, 1.25f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tracing, ArrivalReadsTheProjectionOfTheFrameBefore) {
  Build(LineWithSpur());
  Began({-4, 0});
  Moved({-3, 0.25f});
  Moved({-3, 0.25f});
  // A jump straight onto the far corner: the projection the test reads is still (-3, 0).
  Moved({4, 0});
  EXPECT_FALSE(level->paths[0].isCompleted);
  EXPECT_EQ(level->linePoint, (Vector2{4, 0}));
  // The same position again: the stored projection is now (4, 0), a gap of zero, so this frame
  // arrives.
  Moved({4, 0});
  EXPECT_TRUE(level->paths[0].isCompleted);
}

// ---- dead ends and completion

// c0 (-4, 0) to c1 (0, 0), then two spurs from c1: to c2 (4, 0) and to c3 (0, 4).
LevelFile Tee() { return Figure({{-4, 0}, {0, 0}, {4, 0}, {0, 4}}, {{0, 1, {}}, {1, 2, {}}, {1, 3, {}}}); }

// The first arrival goes on because c1 still has two untraced edges. The second ends at c2, whose
// only edge has just been traced, while edge 2 is left over.
TEST_F(Tracing, ArrivingAtACornerWithoutUntracedEdgesFails) {
  Build(Tee());
  Began({-4, 0});
  TraceEdge(0);
  ASSERT_EQ(CornerIndex(level->setCorner), 1);
  ASSERT_TRUE(level->isUpdating);
  TraceEdge(1);
  EXPECT_TRUE(level->paths[1].isCompleted);
  EXPECT_EQ(CornerIndex(level->setCorner), 2);
  EXPECT_FALSE(level->isUpdating);
  EXPECT_TRUE(cross->activeSelf());
  // Comparing the whole list also proves that the failure vibrates once and not again in later
  // frames.
  EXPECT_EQ(Vibrations(), (std::vector<int64_t>{200}));
  EXPECT_FALSE(level->allCompleted);
}

// c2 is a dead end here too, just as in the failing test. The difference is that no edge of the
// figure is left, so completion must take precedence over the dead end check.
TEST_F(Tracing, TheArrivalThatCompletesTheFigureDoesNotFail) {
  Build(Figure({{-4, 0}, {0, 0}, {4, 0}}, {{0, 1, {}}, {1, 2, {}}}));
  Began({-4, 0});
  TraceEdge(0);
  TraceEdge(1);
  EXPECT_TRUE(level->allCompleted);
  EXPECT_FALSE(level->setCorner);
  EXPECT_FALSE(cross->activeSelf());
  EXPECT_TRUE(LevelEvents("Fail").empty());
  EXPECT_FALSE(level->IsInvoking("UpdateRestart"));
}

// ---- traced edges of the current corner

// From c0 the stroke traces edge 0 to c1, edge 1 to c2 and edge 2 back to c0; edge 3 is left.
// Edge 0's collider points average to (-1, 0), away from its geometric middle.
LevelFile Loop() {
  // Edge 2's points average to (-2, 2), which the last case aims at. Edge 3 keeps an untraced edge
  // at c0, so returning there neither fails nor completes the figure.
  return Figure({{-4, 0}, {4, 0}, {0, 4}, {-4, -4}},
                {{0, 1, {{-4, 0}, {-3, 0}, {4, 0}}}, {1, 2, {}}, {2, 0, {{0, 4}, {-2, 2}, {-4, 0}}}, {0, 3, {}}});
}

struct MidpointCase {
  const char* name;
  float edgeMidpointOffset;
  Vector2 finger;
  bool fails;
};

class TracedEdge : public BoardTest, public ::testing::WithParamInterface<MidpointCase> {};

// After the loop, edges 0 and 2 both touch the current corner and are both traced, but edge 2 is
// the last one. A finger leaving c0 starts out over the edge it just came along, so that edge must
// not count as a mistake.
TEST_P(TracedEdge, FailsOnlyNearTheMiddleOfATracedEdgeOtherThanTheLastOne) {
  const MidpointCase& c = GetParam();
  LevelFile file = Loop();
  file.edgeMidpointOffset = c.edgeMidpointOffset;
  Build(file);
  Began({-4, 0});
  TraceEdge(0);
  TraceEdge(1);
  TraceEdge(2);
  ASSERT_EQ(CornerIndex(level->setCorner), 0);
  ASSERT_EQ(level->lastPathIndex, 2);
  ASSERT_TRUE(level->isUpdating);
  Moved(c.finger);
  EXPECT_EQ(!level->isUpdating, c.fails);
  EXPECT_EQ(cross->activeSelf(), c.fails);
  EXPECT_EQ(level->ind, -1);
  EXPECT_EQ(CornerIndex(level->setCorner), 0);
}

// Edge 0's mean is (-1, 0). The finger at (-1, 0.125) is 0.125 away: inside an offset of 0.5,
// outside 0.1. At x 0.5 it is about 1.5 away, so it passes although it is on the edge. The last
// finger is 0.125 from edge 2's mean and is spared only because lastPathIndex is 2.
INSTANTIATE_TEST_SUITE_P(Cases, TracedEdge,
                         ::testing::Values(MidpointCase{"NearTheColliderMean", 0.5f, {-1, 0.125f}, true},
                                           MidpointCase{"AtTheGeometricMiddle", 0.5f, {0.5f, 0.125f}, false},
                                           MidpointCase{"NarrowerOffset", 0.1f, {-1, 0.125f}, false},
                                           MidpointCase{"TheEdgeJustTraced", 0.5f, {-2, 2.125f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Until an edge is completed the stroke still belongs to its start corner, so the player may
// change to another edge there without lifting.
TEST_F(Tracing, MovingOntoAnotherUntracedEdgeOfTheStartCornerSwitchesToIt) {
  Build(Figure({{0, 0}, {4, 0}, {0, 4}}, {{0, 1, Line({0, 0}, {4, 0}, 3)}, {0, 2, Line({0, 0}, {0, 4}, 3)}}));
  Began({0, 0});
  Moved({1, 0.25f});
  Moved({1.5f, 0.25f});
  ASSERT_EQ(level->ind, 0);
  ASSERT_TRUE(DrawnLineShown(0));
  Moved({0.25f, 1.5f});
  EXPECT_EQ(level->ind, 1);
  EXPECT_EQ(CornerIndex(level->nextCorner), 2);
  EXPECT_FALSE(DrawnLineShown(0));
  EXPECT_EQ(DrawnLine(0).size(), 0u);
  // The abandoned edge must keep its collider, or the player could not change back to it.
  EXPECT_TRUE(level->paths[0].edge->enabled());
}

// c0 has edge 0 alone, so the two spurs of c1 go dark. This keeps a finger from taking an edge
// that does not start at the corner where the stroke stands.
TEST_F(Tracing, OnlyTheEdgesOfTheCurrentCornerKeepTheirCollidersOn) {
  Build(Tee());
  Began({-4, 0});
  Moved({-3, 0.25f});
  EXPECT_EQ(level->setPathsIndices, (std::vector<int>{0}));
  EXPECT_TRUE(level->paths[0].edge->enabled());
  EXPECT_FALSE(level->paths[1].edge->enabled());
  EXPECT_FALSE(level->paths[2].edge->enabled());
}

// ---- frames without a single touch

TEST_F(Tracing, TwoFingersClearTheLinesWithoutFailingOrMovingTheStroke) {
  Build(LineWithSpur());
  Began({-4, 0});
  Moved({-3, 0.25f});
  Moved({0.25f, 0.25f});
  ASSERT_TRUE(DrawnLineShown(0));
  // Both touches go into one frame, as the level reacts to the number of touches in it.
  Frame({TouchAt({0.25f, 0.25f}, TouchPhase::Moved, 0), TouchAt({2, 5}, TouchPhase::Began, 1)});
  EXPECT_FALSE(DrawnLineShown(0));
  EXPECT_EQ(DrawnLine(0).size(), 0u);
  EXPECT_TRUE(level->isUpdating);
  EXPECT_FALSE(cross->activeSelf());
  EXPECT_TRUE(Vibrations().empty());
  // The start corner survives, unlike ind and nextCorner, so the finger that stays down can go on
  // without a new Began.
  EXPECT_EQ(CornerIndex(level->setCorner), 0);
  EXPECT_EQ(level->ind, -1) << "the edge is taken afresh from the start corner";
  EXPECT_FALSE(level->nextCorner);
  EXPECT_FALSE(hand->activeSelf());
}

TEST_F(Tracing, TwoFingersUndoTracedEdges) {
  Build(LineWithSpur());
  Began({-4, 0});
  TraceEdge(0);
  ASSERT_TRUE(level->paths[0].isCompleted);
  Frame({TouchAt({4, 0}, TouchPhase::Moved, 0), TouchAt({2, 5}, TouchPhase::Began, 1)});
  EXPECT_FALSE(level->paths[0].isCompleted);
  EXPECT_EQ(level->lastPathIndex, -1);
  // The stroke stays at c1, the corner it had reached, even though the edge that led there is
  // untraced again.
  EXPECT_EQ(CornerIndex(level->setCorner), 1);
  EXPECT_TRUE(level->isUpdating);
  EXPECT_TRUE(Vibrations().empty());
}

// The second finger comes and goes mid-edge; the first stays down, traces on and completes the figure.
TEST_F(Tracing, AfterASecondFingerTheFingerStillDownTracesOnAndCompletes) {
  Build(LineWithSpur());
  Began({-4, 0});
  Moved({-3, 0.25f});
  Moved({0.25f, 0.25f});
  ASSERT_EQ(level->ind, 0);
  Frame({TouchAt({0.25f, 0.25f}, TouchPhase::Moved, 0), TouchAt({2, 5}, TouchPhase::Began, 1)});
  // A finger that ends is still part of its frame, so this one counts two touches as well. Single
  // touch input resumes with the next move.
  Frame({TouchAt({0.25f, 0.25f}, TouchPhase::Stationary, 0), TouchAt({2, 5}, TouchPhase::Ended, 1)});
  Moved({0.25f, 0.25f});
  EXPECT_EQ(level->ind, 0) << "the edge is taken again from the start corner";
  // The move before only took the edge and left the line hidden; this one draws it.
  Moved({0.3f, 0.25f});
  EXPECT_TRUE(DrawnLineShown(0));
  MoveTo({0.25f, 0.25f}, {4, 0});
  // Holding still on the corner gives the arrival test a frame in which the stored projection has
  // caught up with the finger.
  for (int i = 0; i < 3; ++i) Moved({4, 0});
  ASSERT_TRUE(level->paths[0].isCompleted);
  TraceEdge(1);
  EXPECT_TRUE(level->allCompleted);
  EXPECT_FALSE(cross->activeSelf());
  EXPECT_TRUE(LevelEvents("Fail").empty());
}

// The cancelled frame does update touchPoint, but the line, the edge and the corner stay as they
// were.
TEST_F(Tracing, ACancelledTouchDoesNothing) {
  Build(LineWithSpur());
  Began({-4, 0});
  Moved({-3, 0.25f});
  Moved({0.25f, 0.25f});
  const auto before = DrawnLine(0);
  Frame(TouchPhase::Canceled, {3.5f, 1});
  EXPECT_EQ(DrawnLine(0), before);
  EXPECT_TRUE(DrawnLineShown(0));
  EXPECT_EQ(level->ind, 0);
  EXPECT_TRUE(level->isUpdating);
  EXPECT_EQ(level->touchPoint, (Vector2{3.5f, 1}));
  EXPECT_TRUE(Vibrations().empty());
}

TEST_F(Tracing, ATouchThatBeginsOffTheBoardStartsNoStroke) {
  Build(LineWithSpur());
  // A move without a Began before it. The corner is picked only when a touch begins, and without
  // one a move over an edge takes nothing.
  Moved({-3, 0.25f});
  EXPECT_FALSE(level->setCorner);
  EXPECT_EQ(level->ind, -1);
  EXPECT_FALSE(DrawnLineShown(0));
}

// ---- UI in front of the board

class OverUi : public BoardTest {
 protected:
  // An image over the lower half of the screen (world y below 0).
  void AddPanel() {
    engine::GameObject* canvas = app.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* panel = app.CreateGameObject("Panel", canvas);
    auto* rt = panel->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0.5f};
    rt->sizeDelta = {0, 0};
    panel->AddComponent<engine::Image>();
  }
};

// ---- a stroke interrupted mid-edge

// How a stroke can lose its single touch without a lift over the board.
enum class Interruption { SecondFinger, CancelledTouch, LiftOverAControl };

struct InterruptionCase {
  const char* name;
  Interruption how;
};

class Interrupted : public OverUi, public ::testing::WithParamInterface<InterruptionCase> {
 protected:
  // The finger stands at `at`, midway along an edge; the panel covers world y below 0.
  void Interrupt(Vector2 at) {
    // The finger must not produce a lone Ended touch over the board, as that would be an ordinary
    // lift. The second finger case ends both touches in one frame, and the control case moves
    // under the panel before lifting.
    switch (GetParam().how) {
      case Interruption::SecondFinger:
        Frame({TouchAt(at, TouchPhase::Moved, 0), TouchAt({2, 5}, TouchPhase::Began, 1)});
        Frame({TouchAt(at, TouchPhase::Ended, 0), TouchAt({2, 5}, TouchPhase::Ended, 1)});
        break;
      case Interruption::CancelledTouch:
        Frame(TouchPhase::Canceled, at);
        break;
      case Interruption::LiftOverAControl:
        Moved({at.x, -3});
        Ended({at.x, -3});
        break;
    }
    // A cancelled touch changes nothing in its own frame, so it takes this frame without touches
    // to drop the stroke.
    NoTouch();
  }
};

TEST_P(Interrupted, TheStrokeEndsWithoutAFailureAndAFreshStrokeCompletesTheEdge) {
  // The figure lies at y 2 and above, clear of the panel, so that only the interruption itself can
  // touch the UI.
  Build(Figure({{-4, 2}, {4, 2}, {4, 6}}, {{0, 1, Line({-4, 2}, {4, 2}, 5)}, {1, 2, {}}}));
  AddPanel();
  Began({-4, 2});
  Moved({-3, 2.25f});
  Moved({0.25f, 2.25f});
  ASSERT_EQ(level->ind, 0);
  ASSERT_TRUE(DrawnLineShown(0));

  Interrupt({0.25f, 2.25f});
  EXPECT_EQ(level->ind, -1);
  EXPECT_FALSE(level->setCorner);
  EXPECT_FALSE(level->nextCorner);
  EXPECT_FALSE(DrawnLineShown(0));
  EXPECT_EQ(DrawnLine(0).size(), 0u);
  EXPECT_FALSE(hand->activeSelf());
  // No failure: input stays on, no cross, sound, vibration, restart or event.
  EXPECT_TRUE(level->isUpdating);
  EXPECT_FALSE(cross->activeSelf());
  EXPECT_FALSE(FailClipPlaying());
  EXPECT_TRUE(Vibrations().empty());
  EXPECT_FALSE(level->IsInvoking("UpdateRestart"));
  EXPECT_TRUE(LevelEvents("Fail").empty());

  // The edge was left untraced and input is still on, so the same edge can be traced from the
  // start without a restart.
  Began({-4, 2});
  TraceEdge(0);
  EXPECT_TRUE(level->paths[0].isCompleted);
  EXPECT_EQ(CornerIndex(level->setCorner), 1);
  EXPECT_EQ(level->ind, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Interrupted,
                         ::testing::Values(InterruptionCase{"SecondFinger", Interruption::SecondFinger},
                                           InterruptionCase{"CancelledTouch", Interruption::CancelledTouch},
                                           InterruptionCase{"LiftOverAControl", Interruption::LiftOverAControl}),
                         [](const auto& info) { return std::string(info.param.name); });

// (4, -2) lies right on edge 1, which leads from c2, so the move would take that edge if it were
// read. An unchanged touchPoint shows that the frame was dropped before the position was stored.
TEST_F(OverUi, TouchesOverAUiElementAreIgnoredInEveryPhase) {
  Build(Figure({{-4, -4}, {4, -4}, {4, 4}}, {{0, 1, {}}, {1, 2, {}}}));
  AddPanel();
  Began({-4, -4});
  EXPECT_FALSE(level->setCorner);
  Began({4, 4});  // above the panel
  ASSERT_EQ(CornerIndex(level->setCorner), 2);
  Moved({4, -2});  // over the panel: not seen
  EXPECT_EQ(level->ind, -1);
  EXPECT_EQ(level->touchPoint, (Vector2{4, 4}));
  Ended({4, -2});
  EXPECT_TRUE(level->isUpdating);
  EXPECT_TRUE(Vibrations().empty());
  EXPECT_FALSE(soundSource->isPlaying());
}

// ---- pencil marker and hint

TEST_F(Tracing, ThePencilFollowsTheStrokeOnlyWhenChosen) {
  Build(LineWithSpur());
  Began({-4, 0});
  Moved({-3, 0.25f});
  Moved({0.25f, 0.25f});
  TraceEdge(0);
  EXPECT_FALSE(hand->activeSelf());

  manager->isHand = true;
  // A frame without touches ends the first stroke, so that the next Began starts a new one with
  // the pencil switched on.
  Frame({});
  Began({4, 0});
  Moved({4.25f, 1});
  // The first move takes the spur, the second follows it and places the pencil.
  Moved({4.25f, 1});
  EXPECT_TRUE(hand->activeSelf());
  // The pencil sits on the projection, not under the finger: (4.25, 1) lands on the vertical spur
  // at (4, 1).
  EXPECT_EQ(hand->transform()->position(), (Vector3{4, 1, 0}));
  Frame({});
  EXPECT_FALSE(hand->activeSelf());
}

TEST_F(Tracing, ThePencilMovesToTheCornerReached) {
  Build(LineWithSpur());
  manager->isHand = true;
  Began({-4, 0});
  TraceEdge(0);
  ASSERT_TRUE(level->paths[0].isCompleted);
  // The arrival frame put it on c1; the following frames stand at the corner without an edge.
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_EQ(hand->transform()->position(), (Vector3{4, 0, 0}));
}

TEST_F(Tracing, ATouchThatBeginsHidesTheHint) {
  LevelFile file = LineWithSpur();
  LevelHint hint;
  // The hint is part of the level file, so it has to be set before Build.
  hint.points = {{-4, 0}, {4, 0}, {4, 2}};
  hint.speed = 5;
  file.hint = hint;
  Build(file);
  ASSERT_TRUE(level->hint);
  level->HintState(true);
  EXPECT_TRUE(level->hint->gameObject()->activeSelf());
  Began({-4, 0});
  EXPECT_FALSE(level->hint->gameObject()->activeSelf());
}

// Both the explicit call and the Began, which hides a hint when there is one, have to cope with a
// null hint.
TEST_F(Tracing, HintStateWithoutAHintDoesNothing) {
  Build(LineWithSpur());
  ASSERT_FALSE(level->hint);
  level->HintState(true);
  Began({-4, 0});
  EXPECT_EQ(CornerIndex(level->setCorner), 0);
}

// An active object in objectsToCheck holds back input. The first touch is lost and not stored up,
// so a fresh Began is needed once the panel is inactive.
TEST_F(Tracing, NothingIsReadWhileAPanelBlocksPlay) {
  Build(LineWithSpur());
  engine::GameObject* panel = app.CreateGameObject("Settings Panel");
  manager->objectsToCheck = {panel};
  Began({-4, 0});
  EXPECT_FALSE(level->setCorner);
  panel->SetActive(false);
  Began({-4, 0});
  EXPECT_EQ(CornerIndex(level->setCorner), 0);
}

// ---- helpers of the stroke

TEST(SmallestIndexAndValue, FirstOfEqualMinimaAndNeverNaN) {
  struct Case {
    std::vector<float> floats;
    int index;
    float value;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The largest finite float, returned with index -1 when nothing qualifies.
  const float big = 3.4028235e38f;
  // An entry counts only when it is strictly smaller than the best so far, starting from big.
  // Hence {big} finds nothing, NaN never wins because comparing with it is false, and of equal
  // minima the first stays: {2, 1, 1, 0.5, 0.5} gives index 3.
  for (const Case& c : std::vector<Case>{{{}, -1, big},
                                         {{3, 1, 2}, 1, 1},
                                         {{2, 1, 1, 0.5f, 0.5f}, 3, 0.5f},
                                         {{nan, 2, nan}, 1, 2},
                                         {{nan}, -1, big},
                                         {{big}, -1, big},
                                         {{-1, -1}, 0, -1}}) {
    auto [index, value] = OneLineLevel::SmallestIndexAndValue(c.floats);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(value, c.value);
  }
}

// For three vectors the sums are 6 and 3, giving (2, 1). An empty list has no mean and yields NaN
// in both parts, and a distance to that compares false with any limit.
TEST(Midpoint, IsTheMeanOfTheVectors) {
  EXPECT_EQ(OneLineLevel::Midpoint({{0, 0}, {1, 0}, {5, 3}}), (Vector2{2, 1}));
  EXPECT_EQ(OneLineLevel::Midpoint({{-2, 4}}), (Vector2{-2, 4}));
  Vector2 empty = OneLineLevel::Midpoint({});
  EXPECT_TRUE(std::isnan(empty.x) && std::isnan(empty.y));
}

}  // namespace
}  // namespace boardtest
