/*
 * Runs coroutines on a component and checks in which frame each one gets on, waits or ends.
 * Runner's routines note their progress with the current frame number, the fixture's Frames steps
 * the app, and the tests compare the notes with the expected ones. Starting a routine runs it to
 * its first wait at once; after that it moves only when the app steps. The remaining tests stop
 * routines in different ways and use the app's count of running routines to show that none is
 * left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.hpp"
#include "engine/Log.hpp"

namespace engine {
namespace {

constexpr float kFrame = 1 / 60.f;

// Routines that note, by frame, where they got to.
class Runner : public Component {
 public:
  struct Step {
    std::string what;
    long long frame;
    // Lets EXPECT_EQ compare whole lists of steps, text and frame together.
    bool operator==(const Step&) const = default;
  };
  std::vector<Step> steps;
  bool ready = false;

  // Before the first Step the frame count is 0, so what a routine notes while being started there
  // carries frame 0.
  void Note(std::string what) { steps.push_back({std::move(what), app()->frameCount()}); }

  Routine AfterSeconds(float s) {
    Note("begin");
    co_await Seconds(s);
    Note("end");
  }
  Routine AfterRealSeconds(float s) {
    Note("begin");
    co_await RealSeconds(s);
    Note("end");
  }
  Routine EachFrame(int n) {
    for (int i = 0; i < n; ++i) {
      Note("tick");
      co_await NextFrame();
    }
    Note("done");
  }
  Routine UntilReady() {
    // The condition captures `this`, so the wait must not outlive the component.
    co_await WaitUntil{[this] { return ready; }};
    Note("ready");
  }
  Routine AlreadyReady() {
    // Set before the wait, so the condition holds the first time it is asked.
    ready = true;
    co_await WaitUntil{[this] { return ready; }};
    Note("went on");
  }
  Routine HideSelfThenWait() {
    Note("before");
    gameObject()->SetActive(false);
    Note("after hide");  // runs on to the next wait, then stops there
    co_await NextFrame();
    Note("resumed");
  }
  Routine StopAllInside() {
    Note("before");
    StopAllRoutines();
    co_await NextFrame();
    Note("resumed");
  }
  Routine Nested() {
    Note("outer");
    // Started from inside another routine: the inner one runs to its own first wait before this
    // line returns.
    StartRoutine(EachFrame(1));
    co_await NextFrame();
    Note("outer resumed");
  }
  Routine Throws() {
    co_await NextFrame();
    // Thrown after a wait, so the exception comes out while the app resumes the routine and not
    // inside StartRoutine.
    throw std::runtime_error("boom");
  }
};

void PrintTo(const Runner::Step& s, std::ostream* os) { *os << s.what << "@" << s.frame; }

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() {
    Debug::SetQuiet(true);
    Debug::ClearRecord();
    go = app.CreateGameObject("runner");
    runner = go->AddComponent<Runner>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Step(kFrame);
  }
  using Steps = std::vector<Runner::Step>;
  App app;
  GameObject* go;
  Runner* runner;
};

TEST_F(RoutineTest, StartRoutineRunsToTheFirstWaitAtOnce) {
  runner->StartRoutine(runner->AfterSeconds(1));
  EXPECT_EQ(runner->steps, (Steps{{"begin", 0}}));
  EXPECT_EQ(app.runningRoutineCount(), 1u);
}

struct ScaledWait {
  float scale;
  float seconds;
  long long scaledFrame;  // Seconds
  long long realFrame;    // RealSeconds
};

void PrintTo(const ScaledWait& w, std::ostream* os) { *os << w.seconds << " s at scale " << w.scale; }

class ScaledWaitTest : public RoutineTest, public ::testing::WithParamInterface<ScaledWait> {};

TEST_P(ScaledWaitTest, SecondsCountScaledTimeAndRealSecondsDoNot) {
  app.SetTimeScale(GetParam().scale);
  // A second component keeps its own list of steps, so the two kinds of wait do not mix their
  // notes.
  auto* real = app.CreateGameObject("real")->AddComponent<Runner>();
  runner->StartRoutine(runner->AfterSeconds(GetParam().seconds));
  real->StartRoutine(real->AfterRealSeconds(GetParam().seconds));
  // Ten frames more than the later wait needs, so a second resume or a routine that failed to end
  // would be noticed.
  Frames(int(std::max(GetParam().scaledFrame, GetParam().realFrame)) + 10);
  EXPECT_EQ(runner->steps, (Steps{{"begin", 0}, {"end", GetParam().scaledFrame}}));
  EXPECT_EQ(real->steps, (Steps{{"begin", 0}, {"end", GetParam().realFrame}}));
  EXPECT_EQ(app.runningRoutineCount(), 0u);
}

// At 1/60 s a frame, 0.3 s takes 18 frames. Scale 0.5 advances the scaled clock by 1/120 s a frame
// and needs 36, scale 2 needs 9, and the real-time wait stays at 18.
INSTANTIATE_TEST_SUITE_P(Waits, ScaledWaitTest,
                         ::testing::Values(ScaledWait{1, 0.1f, 6, 6}, ScaledWait{0.5f, 0.1f, 12, 6},
                                           ScaledWait{1, 0.3f, 18, 18}, ScaledWait{0.5f, 0.3f, 36, 18},
                                           ScaledWait{2, 0.3f, 9, 18}));

TEST_F(RoutineTest, ATimeScaleOfZeroHoldsScaledWaits) {
  app.SetTimeScale(0);
  runner->StartRoutine(runner->AfterSeconds(0.1f));
  Frames(120);
  EXPECT_EQ(runner->steps.size(), 1u);
  app.SetTimeScale(1);
  Frames(6);
  // The 120 frames at scale 0 add nothing to the wait; 0.1 s then takes 6 frames at scale 1, which
  // ends it in frame 126.
  EXPECT_EQ(runner->steps, (Steps{{"begin", 0}, {"end", 126}}));
}

TEST_F(RoutineTest, NextFrameResumesInTheFollowingFrame) {
  runner->StartRoutine(runner->EachFrame(3));
  Frames(5);
  EXPECT_EQ(runner->steps, (Steps{{"tick", 0}, {"tick", 1}, {"tick", 2}, {"done", 3}}));
}

TEST_F(RoutineTest, ARoutineStartedInsideAFrameWithNextFrameResumesInTheNextOne) {
  Frames(4);
  runner->StartRoutine(runner->Nested());
  Frames(2);
  // The inner routine reaches its wait first, yet in frame 5 the outer one resumes before it:
  // routines are resumed in the order they were started.
  EXPECT_EQ(runner->steps, (Steps{{"outer", 4}, {"tick", 4}, {"outer resumed", 5}, {"done", 5}}));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFrameTheConditionHolds) {
  runner->StartRoutine(runner->UntilReady());
  Frames(3);
  EXPECT_TRUE(runner->steps.empty());
  // Set between frames 3 and 4, so frame 4 is the first whose check finds it true.
  runner->ready = true;
  Frames(1);
  EXPECT_EQ(runner->steps, (Steps{{"ready", 4}}));
}

TEST_F(RoutineTest, WaitUntilAlreadyTrueDoesNotSuspend) {
  runner->StartRoutine(runner->AlreadyReady());
  EXPECT_EQ(runner->steps, (Steps{{"went on", 0}}));
}

TEST_F(RoutineTest, ARoutineStoppedWhileWaitingUntilReleasesItsCondition) {
  runner->StartRoutine(runner->UntilReady());
  runner->StartRoutine(runner->UntilReady());
  Frames(1);
  runner->StopAllRoutines();
  app.Destroy(go);
  Frames(1);
  EXPECT_EQ(app.runningRoutineCount(), 0u);  // LeakSanitizer reports a condition left behind
}

struct Switch {
  const char* name;
  // A plain function pointer, which the lambdas below convert to because they capture nothing.
  void (*off)(App&, GameObject& parent, GameObject& go, Runner& r);
};

void PrintTo(const Switch& s, std::ostream* os) { *os << s.name; }

class RoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<Switch> {};

TEST_P(RoutineStopTest, RoutinesStopAndDoNotComeBack) {
  GameObject* parent = app.CreateGameObject("parent");
  // Makes go a child, so that switching off the parent reaches the runner's routines as well.
  go->transform()->SetParent(parent->transform());
  runner->StartRoutine(runner->EachFrame(10));
  runner->StartRoutine(runner->AfterSeconds(0.05f));
  // After one frame both routines are still waiting, one for the next frame and one for time: 0.05
  // s takes 3 frames.
  Frames(1);
  GetParam().off(app, *parent, *go, *runner);
  EXPECT_EQ(app.runningRoutineCount(), 0u);
  size_t before = runner->steps.size();
  // Switching the objects on again must not revive anything. Twenty frames would be enough for
  // both routines to finish, so a new step would show.
  parent->SetActive(true);
  go->SetActive(true);
  Frames(20);
  EXPECT_EQ(runner->steps.size(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineStopTest,
    ::testing::Values(Switch{"DeactivateSelf", [](App&, GameObject&, GameObject& go, Runner&) { go.SetActive(false); }},
                      Switch{"DeactivateParent", [](App&, GameObject& p, GameObject&, Runner&) { p.SetActive(false); }},
                      Switch{"StopAllRoutines",
                             [](App&, GameObject&, GameObject&, Runner& r) { r.StopAllRoutines(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
  runner->StartRoutine(runner->EachFrame(2));
  // Routines depend on the object being active, not on the component being enabled, so this one
  // still ends in frame 2.
  runner->SetEnabled(false);
  Frames(3);
  EXPECT_EQ(runner->steps.back(), (Runner::Step{"done", 2}));
}

TEST_F(RoutineTest, DestroyStopsRoutines) {
  runner->StartRoutine(runner->EachFrame(100));
  Frames(2);
  app.Destroy(go);
  // The count is checked after one more frame, not straight after Destroy.
  Frames(1);
  EXPECT_EQ(app.runningRoutineCount(), 0u);
  Frames(5);  // ASan catches any resume of the destroyed component
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatRoutine) {
  RoutineId ticking = runner->StartRoutine(runner->EachFrame(100));
  runner->StartRoutine(runner->AfterSeconds(0.1f));
  runner->StopRoutine(ticking);
  Frames(10);
  // The tick of frame 0 was noted while starting, before the stop. The other routine is untouched
  // and ends in frame 6, 0.1 s later.
  EXPECT_EQ(runner->steps, (Steps{{"tick", 0}, {"begin", 0}, {"end", 6}}));
}

TEST_F(RoutineTest, StopAllRoutinesLeavesOtherComponentsRunning) {
  auto* other = app.CreateGameObject("other")->AddComponent<Runner>();
  runner->StartRoutine(runner->EachFrame(5));
  other->StartRoutine(other->EachFrame(2));
  runner->StopAllRoutines();
  Frames(3);
  EXPECT_EQ(other->steps.back(), (Runner::Step{"done", 2}));
  EXPECT_EQ(runner->steps.size(), 1u);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
  runner->StartRoutine(runner->HideSelfThenWait());
  // Already 0 without a Step: the routine was dropped on reaching its wait inside StartRoutine.
  EXPECT_EQ(app.runningRoutineCount(), 0u);
  go->SetActive(true);
  Frames(3);
  EXPECT_EQ(runner->steps, (Steps{{"before", 0}, {"after hide", 0}}));
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectWhenResumedIsSafe) {
  // Hides the object while the app is resuming routines. The runner's routine on the same object
  // must stop too, so the set of running routines shrinks in the middle of that pass.
  struct Later : Component {
    Routine Body() {
      co_await NextFrame();
      gameObject()->SetActive(false);
      co_await NextFrame();
      ++resumedAfterHide;
    }
    int resumedAfterHide = 0;
  };
  auto* later = go->AddComponent<Later>();
  later->StartRoutine(later->Body());
  runner->StartRoutine(runner->EachFrame(10));
  Frames(5);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(later->resumedAfterHide, 0);
  EXPECT_EQ(app.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatStopsAllRoutinesOfItsComponentEndsAtItsNextWait) {
  runner->StartRoutine(runner->StopAllInside());
  Frames(3);
  EXPECT_EQ(runner->steps, (Steps{{"before", 0}}));
  EXPECT_EQ(app.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectRunsNothing) {
  go->SetActive(false);
  // 0 is the id for "not started". The call makes the coroutine, but its body never begins, as the
  // missing first tick shows.
  EXPECT_EQ(runner->StartRoutine(runner->EachFrame(3)), 0u);
  EXPECT_TRUE(runner->steps.empty());
  EXPECT_EQ(app.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, AnExceptionInARoutineIsLoggedAndEndsIt) {
  runner->StartRoutine(runner->Throws());
  // The first frame brings the exception; the second shows that the app still steps after it.
  Frames(2);
  EXPECT_TRUE(Debug::Contains("routine failed: boom"));
  EXPECT_EQ(app.runningRoutineCount(), 0u);
}

}  // namespace
}  // namespace engine
