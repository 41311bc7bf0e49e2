/*
 * Steps an engine App frame by frame and checks three components that move or turn objects over
 * time: a timed move between two positions, a closed tour of points, and a turn by a fixed angle
 * per frame. Each test builds its objects in the fixture's App or in one of its own, sets the
 * component's public fields, then steps and reads the transform back. The fields are set after
 * AddComponent, so most of the loop tests switch the object off and on to make the component start
 * again with them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "presentation/PathMoveAlongTime.hpp"
#include "presentation/PathMoveLoop.hpp"
#include "presentation/UpdateRotate.hpp"

using namespace game;

using engine::Vector3;

namespace {

// Sixty of these add up to one second only within float rounding, which is why times and
// in-between positions are compared with a tolerance.
constexpr float kFrame = 1 / 60.f;

class MoversTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Debug::SetQuiet(true); }
  engine::App app;
};

TEST_F(MoversTest, PathMoveAlongTimeIsHalfwayAfterHalfItsTimeAndCompletesOnReachingIt) {
  engine::GameObject* go = app.CreateGameObject("Mover");
  go->transform()->localPosition = {1, 2, 0};
  auto* m = go->AddComponent<PathMoveAlongTime>();
  m->endPosition = {5, -2, 0};
  m->timeToComplete = 2;
  // Sixty frames are 1 s of the 2 s move: x is 1 + (5 - 1) / 2 = 3 and y is 2 + (-2 - 2) / 2 = 0.
  for (int i = 0; i < 60; ++i) app.Step(kFrame);
  EXPECT_EQ(m->startPosition, (Vector3{1, 2, 0}));
  EXPECT_NEAR(m->time, 1.0f, 1e-4f);
  EXPECT_NEAR(go->transform()->localPosition.x, 3, 1e-3f);
  EXPECT_NEAR(go->transform()->localPosition.y, 0, 1e-3f);
  EXPECT_FALSE(m->isCompleted);
  float before = m->time;
  // Counts the 60 frames already run. The cap of 200 ends the loop if the move never completes, so
  // the test fails instead of hanging.
  int frames = 60;
  while (!m->isCompleted && frames < 200) {
    before = m->time;
    app.Step(kFrame);
    ++frames;
  }
  ASSERT_TRUE(m->isCompleted);
  EXPECT_LT(before, 2.0f);  // the frame before had not reached the time
  EXPECT_GE(m->time, 2.0f);
  // An exact comparison: the last frame may carry the time past 2 s, and the object must still
  // land on the end position rather than beyond it.
  EXPECT_EQ(go->transform()->localPosition, (Vector3{5, -2, 0}));
  float done = m->time;
  app.Step(kFrame);
  EXPECT_EQ(m->time, done);  // a completed move no longer counts

  m->ResetAndRestart();
  app.Step(kFrame);
  EXPECT_FALSE(m->isCompleted);
  EXPECT_NEAR(go->transform()->localPosition.x, 1 + 4 * kFrame / 2, 1e-4f);

  m->SetStartPosition({0, 0, 0});
  m->ResetAndRestart();
  // Half of the way from the new start: 0 + 5 / 2 = 2.5. From the old start it would be 3.
  for (int i = 0; i < 60; ++i) app.Step(kFrame);
  EXPECT_NEAR(go->transform()->localPosition.x, 2.5f, 1e-3f);
}

TEST_F(MoversTest, PathMoveLoopVisitsEveryPointAndClosesTheChain) {
  engine::GameObject* holder = app.CreateGameObject("Path");
  // A triangle with sides 3, 4 and 5. At 30 units per second a frame covers half a unit, so the
  // legs take about 6, 8 and 10 frames, well within the 400 allowed below.
  std::vector<Vector3> where = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
  auto* loop = holder->AddComponent<PathMoveLoop>();
  engine::GameObject* mover = app.CreateGameObject("Pointer");
  loop->objectToMove = mover->transform();
  for (size_t i = 0; i < where.size(); ++i) {
    engine::GameObject* p = app.CreateGameObject("P" + std::to_string(i), holder);
    p->transform()->localPosition = where[i];
    loop->locationTransforms.emplace_back(p->transform());
  }
  holder->transform()->localPosition = {10, 0, 0};  // points are taken in world space
  loop->speed = 30;                                 // units per second: each leg takes a handful of frames
  // Activation alone refills the points from the transforms; the checks that follow run before any
  // frame is stepped.
  holder->SetActive(false);
  holder->SetActive(true);
  ASSERT_EQ(loop->points.size(), 3u);
  EXPECT_EQ(loop->points[1], (Vector3{13, 0, 0}));
  EXPECT_TRUE(loop->startMove);

  std::vector<int> visited = {loop->currentIndex};
  for (int i = 0; i < 400 && visited.size() < 5; ++i) {
    app.Step(kFrame);
    if (loop->currentIndex != visited.back()) {
      visited.push_back(loop->currentIndex);
      // In the frame where the index changes, the mover stands exactly on the point and the next
      // leg starts from zero, with no overshoot carried over.
      EXPECT_EQ(mover->transform()->position(), loop->points[size_t(loop->currentIndex)]);
      EXPECT_EQ(loop->current, 0);
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(MoversTest, PathMoveLoopWithOnePointStaysOnIt) {
  // The only leg leads from the point back to itself and has zero length, so progress must not
  // come from a division by that length. Every frame is checked.
  auto* loop = app.CreateGameObject("Path")->AddComponent<PathMoveLoop>();
  engine::GameObject* mover = app.CreateGameObject("Pointer");
  loop->objectToMove = mover->transform();
  loop->usePointsDirectly = true;
  loop->points = {{2, 3, 0}};
  loop->speed = 5;
  loop->gameObject()->SetActive(false);
  loop->gameObject()->SetActive(true);
  for (int i = 0; i < 30; ++i) {
    app.Step(kFrame);
    EXPECT_EQ(mover->transform()->position(), (Vector3{2, 3, 0}));
  }
}

TEST_F(MoversTest, PathMoveLoopSlerpTurnsByAngleAndScalesLinearly) {
  auto* loop = app.CreateGameObject("Path")->AddComponent<PathMoveLoop>();
  engine::GameObject* mover = app.CreateGameObject("Pointer");
  loop->objectToMove = mover->transform();
  loop->usePointsDirectly = true;
  // Perpendicular vectors of different length tell the two kinds of movement apart: halfway, a
  // straight line would give (1, 2), the turn gives about (2.12, 2.12).
  loop->points = {{2, 0, 0}, {0, 4, 0}};
  loop->movement = PathMoveLoop::MovementType::Slerp;
  loop->speed = 1;  // one leg per second
  loop->gameObject()->SetActive(false);
  loop->gameObject()->SetActive(true);
  for (int i = 0; i < 30; ++i) app.Step(kFrame);
  Vector3 p = mover->transform()->position();
  // Halfway: 45 degrees round, length halfway between 2 and 4.
  EXPECT_NEAR(p.x, 3 * 0.70710678f, 1e-3f);
  EXPECT_NEAR(p.y, 3 * 0.70710678f, 1e-3f);
}

TEST_F(MoversTest, PathMoveLoopWithoutPointsOrTargetDoesNothing) {
  auto* loop = app.CreateGameObject("Path")->AddComponent<PathMoveLoop>();
  loop->speed = 1;
  app.Step(kFrame);
  EXPECT_EQ(loop->current, 0);
  engine::GameObject* mover = app.CreateGameObject("Pointer");
  mover->transform()->localPosition = {7, 7, 0};
  loop->objectToMove = mover->transform();
  app.Step(kFrame);
  EXPECT_EQ(mover->transform()->position(), (Vector3{7, 7, 0}));
}

TEST_F(MoversTest, UpdateRotateTurnsPerFrameNotPerSecond) {
  struct Case {
    int fps;
    float degreesAfterOneSecond;
  };
  // Two degrees per frame give 120 after 60 frames and 60 after 30. Scaled by frame time, both
  // cases would end at 2.
  for (Case c : {Case{60, 120}, Case{30, 60}}) {
    SCOPED_TRACE(c.fps);
    engine::App local;
    engine::GameObject* go = local.CreateGameObject("Burst");
    auto* r = go->AddComponent<UpdateRotate>();
    r->rotationSpeed = {0, 0, 2};
    r->StartRotating();
    for (int i = 0; i < c.fps; ++i) local.Step(1.0f / float(c.fps));
    EXPECT_NEAR(go->transform()->localEulerAngles.z, c.degreesAfterOneSecond, 1e-3f);
    r->StopRotating();
    local.Step(1.0f / float(c.fps));
    EXPECT_NEAR(go->transform()->localEulerAngles.z, c.degreesAfterOneSecond, 1e-3f);
  }
}

}  // namespace
