/*
 * Plays hint lines in a running App and checks, frame by frame, where the moving end of the line
 * is. Make builds an inactive object with the hint, its line and its route, so a test can still
 * change fields before Show activates the object and the hint reads that route. Step then advances
 * the App in frames of a sixtieth of a second, and the tests read the hint's fields and the line's
 * positions directly. The fixture's pointers refer to what the latest Make created, so Make comes
 * first and a second call retargets them.
 */
#include <gtest/gtest.h>

#include "board/OneLineHint.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/App.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"
#include "engine/Spline.hpp"
#include "flow/OneLineManager.hpp"

using namespace game;

using engine::Vector2;
using engine::Vector3;

namespace {

// With a speed of 6 this frame time adds 0.1 to `current` per frame, with 60 it adds 1.
constexpr float kDt = 1 / 60.f;

class Hint : public ::testing::Test {
 protected:
  void SetUp() override { engine::Debug::SetQuiet(true); }

  // An inactive hint object with its line; the route as point objects and, when given, a spline.
  OneLineHint* Make(std::vector<Vector2> route, float speed, float waitTime = 0, std::vector<Vector2> spline = {}) {
    go = app.CreateGameObject("Hint");
    // Inactive before the hint is added, so that activation waits for Show and finds the fields
    // and points below already set.
    go->SetActive(false);
    hint = go->AddComponent<OneLineHint>();
    line = go->AddComponent<engine::LineRenderer>();
    hint->line = line;
    hint->speed = speed;
    hint->waitTime = waitTime;
    for (size_t i = 0; i < route.size(); ++i) {
      engine::GameObject* p = app.CreateGameObject("Point " + std::to_string(i), go);
      p->transform()->localPosition = Vector3(route[i]);
      hint->points.push_back(p->transform());
    }
    // Without a spline, splineComp stays unset and the point objects are the sole route.
    if (!spline.empty()) {
      splineObject = app.CreateGameObject("Spline", go);
      auto* s = splineObject->AddComponent<engine::SplineCurve>();
      s->SetPoints(std::vector<Vector3>(spline.begin(), spline.end()));
      hint->splineComp = s;
    }
    return hint;
  }
  void Show() { go->SetActive(true); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app.Step(kDt);
  }
  // Frames until the line gains a position (a vertex reached); -1 when it does not within `limit`.
  int FramesUntilCount(int count, int limit = 600) {
    // Steps before it looks, so the result is at least 1 even if the line already had `count`
    // positions.
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (line->positionCount() == count) return i;
    }
    return -1;
  }
  // Returns a copy, so a test can keep one frame's positions and compare them after further steps.
  std::vector<Vector3> Positions() const { return line->positions(); }

  engine::App app;
  engine::GameObject* go = nullptr;
  engine::GameObject* splineObject = nullptr;
  OneLineHint* hint = nullptr;
  engine::LineRenderer* line = nullptr;
};

TEST_F(Hint, ShowingItStartsAtTheFirstVertex) {
  Make({{-2, 1}, {2, 1}, {2, 5}}, 6);
  // Switched off first, so that the enabled check below proves that showing the hint turns the
  // line on.
  line->SetEnabled(false);
  Show();
  EXPECT_EQ(hint->positions, (std::vector<Vector2>{{-2, 1}, {2, 1}, {2, 5}}));
  EXPECT_EQ(hint->currentIndex, 1);
  EXPECT_TRUE(hint->isMoving);
  EXPECT_TRUE(line->enabled());
  // The line starts with two positions on the first vertex: the fixed start and the moving end.
  // Index 1 is the vertex the end heads for.
  EXPECT_EQ(Positions(), (std::vector<Vector3>{{-2, 1, 0}, {-2, 1, 0}}));
}

TEST_F(Hint, TheMovingEndSpeedsUpAlongASegment) {
  Make({{0, 0}, {8, 0}}, 6);
  Show();
  // `current` grows by speed x frame time every frame, so the end covers 0.1, 0.2, 0.3, ...
  float x = 0;
  // After eight frames the end has covered 0.1 x (1 + 2 + ... + 8) = 3.6 of 8 units, so no vertex
  // interferes.
  for (int n = 1; n <= 8; ++n) {
    Step();
    x += 0.1f * float(n);
    EXPECT_NEAR(hint->current, 0.1f * float(n), 1e-5) << "frame " << n;
    EXPECT_NEAR(line->GetPosition(1).x, x, 1e-4) << "frame " << n;
    EXPECT_EQ(line->GetPosition(1).y, 0);
  }
}

struct ReachCase {
  const char* name;
  float gap;
  bool reached;
};

class HintReach : public Hint, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(HintReach, AVertexCountsAsReachedOnlyCloserThanATwentieth) {
  // No speed: the end stays on the first vertex, `gap` away from the second.
  Make({{0, 0}, {0, GetParam().gap}, {4, 4}}, 0);
  Show();
  // Three frames still add at most one position: after a reach the end sits 0.8 along the way to
  // (4, 4), far from that vertex, and has no speed to approach it.
  Step(3);
  EXPECT_EQ(line->positionCount(), GetParam().reached ? 3 : 2);
  if (GetParam().reached) {
    EXPECT_EQ(line->GetPosition(1), (Vector3{0, GetParam().gap, 0}));  // snapped
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HintReach,
                         ::testing::Values(ReachCase{"ExactlyTheLimit", 0.2f, false}, ReachCase{"Beyond", 0.25f, false},
                                           ReachCase{"Within", 0.19f, true}, ReachCase{"OnIt", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hint, AtAVertexTheEndSnapsAndJumpsAlongTheNextSegment) {
  // The jump is a distance in units, not a share of the segment: 0.8 and 2 put the end at (4, 0.8)
  // and (4, 2).
  for (float jump : {0.8f, 2.0f}) {
    SCOPED_TRACE(jump);
    Make({{0, 0}, {4, 0}, {4, 4}}, 6);
    hint->jumpFactor = jump;
    Show();
    std::vector<Vector3> before;
    for (int i = 0; i < 600 && line->positionCount() == 2; ++i) {
      before = Positions();
      Step();
    }
    ASSERT_EQ(line->positionCount(), 3);
    // `before` is the frame just ahead of the snap. The end was still 0.2 or more away there, so
    // the vertex was not passed over late.
    EXPECT_GE(Vector2::Distance(before[1].xy(), {4, 0}), 0.2f);
    EXPECT_EQ(line->GetPosition(0), (Vector3{0, 0, 0}));
    EXPECT_EQ(line->GetPosition(1), (Vector3{4, 0, 0}));
    EXPECT_EQ(line->GetPosition(2), (Vector3{4, jump, 0}));
    EXPECT_EQ(hint->currentIndex, 2);
    // The step restarts from zero, so the end speeds up afresh on the next segment.
    EXPECT_EQ(hint->current, 0);
    app.Destroy(go);
    Step();
  }
}

TEST_F(Hint, ARepeatedVertexJumpsNowhereAndIsReachedNext) {
  Make({{0, 0}, {4, 0}, {4, 0}, {8, 0}}, 60);
  Show();
  ASSERT_GT(FramesUntilCount(3), 0);
  // From (4, 0) to (4, 0) there is no direction to jump in, so the new end stays on the vertex.
  // Its distance of 0 counts as reached one frame later, and the jump of 0.8 then gives (4.8, 0).
  EXPECT_EQ(line->GetPosition(2), (Vector3{4, 0, 0}));
  Step();
  EXPECT_EQ(line->positionCount(), 4);
  EXPECT_EQ(line->GetPosition(3), (Vector3{4.8f, 0, 0}));
}

TEST_F(Hint, TheFinishedRouteHoldsForTheWaitTimeThenStartsAgain) {
  const std::vector<Vector2> route = {{0, 0}, {2, 0}, {2, 2}};
  Make(route, 30, 0.5f);
  Show();
  ASSERT_GT(FramesUntilCount(3), 0);
  for (int i = 0; i < 600 && hint->isMoving; ++i) Step();
  ASSERT_FALSE(hint->isMoving);
  // Index 3 is one past the last of the three vertices, which marks the route as finished.
  EXPECT_EQ(hint->currentIndex, 3);
  EXPECT_EQ(hint->current, 0);
  EXPECT_TRUE(hint->IsInvoking("ResetLine"));
  const auto held = Positions();
  EXPECT_EQ(held, (std::vector<Vector3>{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}));
  // 29 frames are about 0.483 s, just short of the wait.
  Step(29);
  EXPECT_EQ(Positions(), held);
  EXPECT_FALSE(hint->isMoving);
  Step();  // 0.5 s after the finish
  EXPECT_TRUE(hint->isMoving);
  EXPECT_EQ(hint->currentIndex, 1);
  EXPECT_EQ(Positions(), (std::vector<Vector3>{{0, 0, 0}, {0, 0, 0}}));
}

TEST_F(Hint, WithNoWaitTheRouteStartsAgainInTheNextFrame) {
  Make({{0, 0}, {1, 0}}, 60);
  Show();
  for (int i = 0; i < 600 && hint->isMoving; ++i) Step();
  ASSERT_FALSE(hint->isMoving);
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), (Vector3{1, 0, 0}));
  Step();
  EXPECT_TRUE(hint->isMoving);
  EXPECT_EQ(line->GetPosition(1), (Vector3{0, 0, 0}));
}

TEST_F(Hint, HidingItCancelsThePendingRestartAndShowingItAgainStartsOver) {
  Make({{0, 0}, {2, 0}, {2, 2}}, 30, 0.5f);
  Show();
  for (int i = 0; i < 600 && hint->isMoving; ++i) Step();
  ASSERT_TRUE(hint->IsInvoking("ResetLine"));
  go->SetActive(false);
  EXPECT_FALSE(hint->IsInvoking("ResetLine"));
  EXPECT_FALSE(hint->isMoving);
  EXPECT_FALSE(line->enabled());
  // A second is twice the wait time; the three positions left unchanged show that no restart ran
  // while hidden.
  Step(60);
  EXPECT_EQ(line->positionCount(), 3);
  Show();
  EXPECT_TRUE(hint->isMoving);
  EXPECT_TRUE(line->enabled());
  EXPECT_EQ(hint->currentIndex, 1);
  EXPECT_EQ(Positions(), (std::vector<Vector3>{{0, 0, 0}, {0, 0, 0}}));
}

TEST_F(Hint, ShowingItAgainKeepsTheStepItHadReached) {
  Make({{0, 0}, {8, 0}}, 6);
  Show();
  Step(5);
  // About 0.5 after five frames. Showing the hint again puts the end back on the first vertex but
  // keeps this value, so the next frame moves it 0.6 instead of 0.1.
  const float current = hint->current;
  ASSERT_GT(current, 0.4f);
  go->SetActive(false);
  Show();
  EXPECT_EQ(hint->current, current);
  Step();
  EXPECT_NEAR(line->GetPosition(1).x, current + 0.1f, 1e-4);
}

TEST_F(Hint, ASinglePositionHoldsAZeroLengthLineAndRestartsEveryWaitTime) {
  Make({{1, 1}}, 6, 0.25f);
  Show();
  // One point leaves no segment to run, so the first frame already finishes the route. The restart
  // comes 15 frames (0.25 s) later and finishes again a frame after that.
  Step();
  EXPECT_FALSE(hint->isMoving);
  EXPECT_EQ(Positions(), (std::vector<Vector3>{{1, 1, 0}, {1, 1, 0}}));
  EXPECT_TRUE(hint->IsInvoking("ResetLine"));
  Step(15);
  EXPECT_TRUE(hint->isMoving);
  Step();
  EXPECT_FALSE(hint->isMoving);
}

struct SourceCase {
  const char* name;
  bool figureUsesSpline;
  bool hintUsesSpline;
  bool readsSpline;
};

class HintSource : public Hint, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(HintSource, TheSplineIsReadWhenTheFigureOrTheHintUsesSplines) {
  const SourceCase& c = GetParam();
  {
    engine::App::BuildScope scope(app);
    auto* manager = app.CreateGameObject("Manager")->AddComponent<OneLineManager>();
    // Manager and figure are both disabled; they are here for the figure's useSpline. Make hands
    // the hint no figure, so the manager's level is the link to it.
    manager->SetEnabled(false);
    auto* figure = app.CreateGameObject("Figure")->AddComponent<OneLineLevel>();
    figure->SetEnabled(false);
    figure->useSpline = c.figureUsesSpline;
    manager->level = figure;
  }
  // Points and spline differ in length and place, so `positions` tells which was read. An unused
  // spline object is switched off.
  Make({{0, 0}, {1, 0}}, 6, 0, {{-3, -3}, {3, -3}, {3, 3}});
  hint->useSpline = c.hintUsesSpline;
  Show();
  if (c.readsSpline) {
    EXPECT_EQ(hint->positions, (std::vector<Vector2>{{-3, -3}, {3, -3}, {3, 3}}));
    EXPECT_TRUE(splineObject->activeSelf());
  } else {
    EXPECT_EQ(hint->positions, (std::vector<Vector2>{{0, 0}, {1, 0}}));
    EXPECT_FALSE(splineObject->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HintSource,
                         ::testing::Values(SourceCase{"Neither", false, false, false},
                                           SourceCase{"Hint", false, true, true},
                                           SourceCase{"Figure", true, false, true},
                                           SourceCase{"Both", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
