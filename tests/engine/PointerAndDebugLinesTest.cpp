/*
 * Runs an App frame by frame on made-up touch and mouse reports, then asks the static Input
 * functions where the pointer is and whether it was pressed. The debug line tests work the same
 * way: DebugLines::Show adds a line through a static call, and later steps show when the app drops
 * it. Every test builds its own App and steps it before using the static functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.hpp"
#include "engine/DebugLines.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"

namespace engine {
namespace {

constexpr float kDt = 1 / 60.f;

// What the front end reports for one frame.
struct Report {
  std::vector<Touch> touches;
  Vector2 mouse;
  bool mouseDown = false;
};

struct PointerCase {
  const char* name;
  std::vector<Report> frames;
  Vector2 position;  // after the last frame
  bool pressed;      // in the last frame
};

class Pointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(Pointer, IsTheMouseOrTheLastTouchAndStaysWhereItWasLastSeen) {
  App app;
  for (const Report& r : GetParam().frames) {
    // The whole report is in place before Step, so the step sees touches and mouse of the same
    // frame. The checks after the loop see the state left by the last frame only.
    app.input().touches = r.touches;
    app.input().mousePosition = r.mouse;
    app.input().mouseDown[0] = r.mouseDown;
    app.Step(kDt);
  }
  EXPECT_EQ(Input::pointerPosition(), Vector3(GetParam().position));
  EXPECT_EQ(Input::GetPointerDown(), GetParam().pressed);
}

Touch T(int id, Vector2 at, TouchPhase phase) { return {id, at, {}, phase}; }

// A touch report leaves the mouse at the origin unless told otherwise, so a following Mouse({0,
// 0}) counts as a mouse that has not moved.
Report Touches(std::vector<Touch> touches, Vector2 mouse = {}) { return {std::move(touches), mouse, false}; }
Report Mouse(Vector2 at, bool down = false) { return {{}, at, down}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, Pointer,
    ::testing::Values(
        PointerCase{"NothingYet", {Mouse({0, 0})}, {0, 0}, false},
        PointerCase{"AHoveringMouse", {Mouse({30, 40})}, {30, 40}, false},
        PointerCase{"AMouseClick", {Mouse({30, 40}, true)}, {30, 40}, true},
        PointerCase{"TheClickIsOnlyInItsFrame", {Mouse({30, 40}, true), Mouse({30, 40})}, {30, 40}, false},
        PointerCase{"ATouchBegins", {Touches({T(0, {5, 6}, TouchPhase::Began)})}, {5, 6}, true},
        PointerCase{"AMovingTouch", {Touches({T(0, {5, 6}, TouchPhase::Moved)})}, {5, 6}, false},
        PointerCase{"TheLastOfTwoTouches",
                    {Touches({T(0, {5, 6}, TouchPhase::Stationary), T(1, {70, 80}, TouchPhase::Began)})},
                    {70, 80},
                    true},
        PointerCase{"ALiftedTouchStays", {Touches({T(0, {5, 6}, TouchPhase::Ended)}), Mouse({0, 0})}, {5, 6}, false},
        PointerCase{"AStillMouseDoesNotTakeBackTheTouch",
                    {Mouse({30, 40}), Touches({T(0, {5, 6}, TouchPhase::Ended)}, {30, 40}), Mouse({30, 40})},
                    {5, 6},
                    false},
        PointerCase{"AMovedMouseTakesOverAfterATouch",
                    {Touches({T(0, {5, 6}, TouchPhase::Ended)}), Mouse({31, 41})},
                    {31, 41},
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DebugLines, AOneFrameLineShowsInItsFrameOnly) {
  App app;
  app.Step(kDt);
  // Shown between two steps, so the line is listed at once and the next Step is the one that must
  // remove it.
  DebugLines::Show({0, 0, 0}, {1, 2, 0});
  ASSERT_EQ(app.debugLines().lines().size(), 1u);
  EXPECT_EQ(app.debugLines().lines()[0].to, (Vector3{1, 2, 0}));
  EXPECT_EQ(app.debugLines().lines()[0].color, Color::white());
  app.Step(kDt);
  EXPECT_TRUE(app.debugLines().lines().empty());
}

TEST(DebugLines, ALineWithADurationShowsUntilItsTimeIsOver) {
  App app;
  app.Step(kDt);
  DebugLines::Show({0, 0, 0}, {1, 0, 0}, Color{1, 0, 0, 1}, 0.5f);
  int frames = 0;
  // The cap of 100 frames ends the loop even if the line never expires.
  while (!app.debugLines().lines().empty() && frames < 100) {
    app.Step(kDt);
    ++frames;
  }
  // 0.5 s at 1/60 s a frame is 30 steps.
  EXPECT_EQ(frames, 30);
}

TEST(DebugLines, AStoppedClockStillEndsOneFrameLines) {
  App app;
  // At scale 0 no scaled time passes, so a one-frame line has to end with the frame and not by
  // elapsed time.
  app.SetTimeScale(0);
  app.Step(kDt);
  DebugLines::Show({0, 0, 0}, {1, 0, 0});
  app.Step(kDt);
  EXPECT_TRUE(app.debugLines().lines().empty());
}

}  // namespace
}  // namespace engine
