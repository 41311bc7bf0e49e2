/*
 * Checks delayed and repeating calls by stepping an App through frames of exactly 1/60 s and
 * comparing the frame numbers in which the calls ran. A component registers methods by name, a
 * test schedules them with Invoke or InvokeRepeating, and the methods write app()->frameCount()
 * into vectors the test reads afterwards. Time advances only through Step, so each expected frame
 * follows from the delay times 60. The fixture's App owns the game clock and the pending calls,
 * and each test gets a new one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/App.hpp"
#include "engine/Log.hpp"

namespace engine {
namespace {

constexpr float kFrame = 1 / 60.f;

// Registers two methods that note the frame they ran in.
class Caller : public Component {
 public:
  // Invoke finds a method by the string given here, so the names must match those in the tests
  // exactly.
  Caller() {
    RegisterMethod("UpdateRestart", [this] { restartFrames.push_back(app()->frameCount()); });
    RegisterMethod("Tick", [this] { tickFrames.push_back(app()->frameCount()); });
    // Reschedules itself on its first two runs and stops on the third, so a correct scheduler
    // leaves againCount at 3 however many frames follow.
    RegisterMethod("Again", [this] {
      ++againCount;
      if (againCount < 3) Invoke("Again", 0);
    });
  }
  void Update() override {
    if (invokeFromUpdate) {
      // Cleared first, so one request from a test leads to one Invoke even though Update runs
      // every frame.
      invokeFromUpdate = false;
      scheduledFrame = app()->frameCount();
      Invoke("UpdateRestart", 0);
    }
  }
  std::vector<long long> restartFrames, tickFrames;
  int againCount = 0;
  bool invokeFromUpdate = false;
  long long scheduledFrame = -1;
};

class InvokeTest : public ::testing::Test {
 protected:
  InvokeTest() {
    Debug::SetQuiet(true);
    // The record is reached through static calls and so is shared between tests; lines left by an
    // earlier one would spoil the error count below.
    Debug::ClearRecord();
    go = app.CreateGameObject("manager");
    caller = go->AddComponent<Caller>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Step(kFrame);
  }
  App app;
  GameObject* go;
  Caller* caller;
};

struct Due {
  float delay;
  long long frame;  // at 60 frames a second, scheduled before frame 1
};

void PrintTo(const Due& d, std::ostream* os) { *os << d.delay << " s -> frame " << d.frame; }

class InvokeDueTest : public InvokeTest, public ::testing::WithParamInterface<Due> {};

TEST_P(InvokeDueTest, RunsOnceInTheFirstFrameWhoseTimeReachesTheDelay) {
  caller->Invoke("UpdateRestart", GetParam().delay);
  EXPECT_TRUE(caller->IsInvoking("UpdateRestart"));
  // Runs 30 frames past the due one, so a second run would add an entry to restartFrames and fail
  // the comparison.
  Frames(int(GetParam().frame) + 30);
  EXPECT_EQ(caller->restartFrames, (std::vector<long long>{GetParam().frame}));
  EXPECT_FALSE(caller->IsInvoking("UpdateRestart"));
}

// The expected frame is the delay times 60: 0.2 s gives 12 and 5 s gives 300. Delays of zero and
// of one whole frame both land in frame 1. The whole multiples also catch rounding in the summed
// float time that would push a call one frame late.
INSTANTIATE_TEST_SUITE_P(Delays, InvokeDueTest,
                         ::testing::Values(Due{0.0f, 1}, Due{kFrame, 1}, Due{0.1f, 6}, Due{0.2f, 12}, Due{0.3f, 18},
                                           Due{0.5f, 30}, Due{0.7f, 42}, Due{5.0f, 300}));

TEST_F(InvokeTest, AZeroDelayCallMadeDuringAFrameRunsInTheNextFrame) {
  Frames(3);
  caller->invokeFromUpdate = true;
  Frames(2);
  // Three frames have passed, so Update sees the flag in frame 4; the call must wait for frame 5
  // rather than run later in frame 4.
  EXPECT_EQ(caller->scheduledFrame, 4);
  EXPECT_EQ(caller->restartFrames, (std::vector<long long>{5}));
}

TEST_F(InvokeTest, ACallThatSchedulesItselfRunsOncePerFrame) {
  caller->Invoke("Again", 0);
  app.Step(kFrame);
  EXPECT_EQ(caller->againCount, 1);
  app.Step(kFrame);
  EXPECT_EQ(caller->againCount, 2);
  // The third run falls in the first of these frames; the other four show that nothing is left
  // scheduled.
  Frames(5);
  EXPECT_EQ(caller->againCount, 3);
}

TEST_F(InvokeTest, TimeScaleStretchesTheWait) {
  app.SetTimeScale(0.5f);
  caller->Invoke("UpdateRestart", 0.1f);
  // At half speed each frame adds 1/120 s of scaled time, so 0.1 s takes 12 frames instead of 6.
  Frames(20);
  EXPECT_EQ(caller->restartFrames, (std::vector<long long>{12}));
}

TEST_F(InvokeTest, CancelInvokeByNameDropsOnlyThatName) {
  caller->Invoke("UpdateRestart", 0.1f);
  caller->Invoke("Tick", 0.1f);
  caller->CancelInvoke("UpdateRestart");
  EXPECT_FALSE(caller->IsInvoking("UpdateRestart"));
  EXPECT_TRUE(caller->IsInvoking("Tick"));
  EXPECT_TRUE(caller->IsInvoking());
  Frames(10);
  EXPECT_TRUE(caller->restartFrames.empty());
  EXPECT_EQ(caller->tickFrames.size(), 1u);
  EXPECT_FALSE(caller->IsInvoking());
}

TEST_F(InvokeTest, CancelInvokeWithoutANameDropsEverything) {
  caller->Invoke("UpdateRestart", 0.1f);
  caller->InvokeRepeating("Tick", 0, 0.1f);
  caller->CancelInvoke();
  EXPECT_FALSE(caller->IsInvoking());
  Frames(30);
  EXPECT_TRUE(caller->restartFrames.empty());
  EXPECT_TRUE(caller->tickFrames.empty());
}

TEST_F(InvokeTest, CancelInvokeLeavesOtherComponentsAlone) {
  auto* other = app.CreateGameObject("other")->AddComponent<Caller>();
  caller->Invoke("Tick", 0.1f);
  // Both components use the same method name and due time, so a cancel that ignored the owner
  // would drop this call too.
  other->Invoke("Tick", 0.1f);
  caller->CancelInvoke();
  Frames(10);
  EXPECT_TRUE(caller->tickFrames.empty());
  EXPECT_EQ(other->tickFrames, (std::vector<long long>{6}));
}

TEST_F(InvokeTest, InvokeRepeatingKeepsItsCadenceUntilCancelled) {
  caller->InvokeRepeating("Tick", 0.1f, 0.2f);
  Frames(60);
  // The first run comes at 0.1 s, frame 6, and the rest follow every 0.2 s, or 12 frames. The next
  // would be frame 66, inside the second batch of 60, so a count still at 5 proves the cancel
  // worked.
  EXPECT_EQ(caller->tickFrames, (std::vector<long long>{6, 18, 30, 42, 54}));
  EXPECT_TRUE(caller->IsInvoking("Tick"));
  caller->CancelInvoke("Tick");
  Frames(60);
  EXPECT_EQ(caller->tickFrames.size(), 5u);
}

TEST_F(InvokeTest, InvokeRepeatingWithNoRateRunsEveryFrame) {
  // A zero interval must mean one run per frame, not an endless loop inside the first frame.
  caller->InvokeRepeating("Tick", 0, 0);
  Frames(4);
  EXPECT_EQ(caller->tickFrames, (std::vector<long long>{1, 2, 3, 4}));
}

TEST_F(InvokeTest, CallsDueInTheSameFrameRunInOrderOfTheirDueTime) {
  std::vector<std::string> order;
  struct Pair : Component {
    explicit Pair(std::vector<std::string>* o) {
      RegisterMethod("Late", [o] { o->push_back("Late"); });
      RegisterMethod("Early", [o] { o->push_back("Early"); });
    }
  };
  auto* p = app.CreateGameObject("pair")->AddComponent<Pair>(&order);
  // Scheduled first but due last, so running calls in the order they were scheduled would fail.
  // For the other, 0.09 s is 5.4 frames, which rounds up to frame 6.
  p->Invoke("Late", 0.1f);
  p->Invoke("Early", 0.09f);  // both fall in frame 6
  Frames(6);
  EXPECT_EQ(order, (std::vector<std::string>{"Early", "Late"}));
}

TEST_F(InvokeTest, AnUnknownNameLogsAnErrorAndSchedulesNothing) {
  caller->Invoke("Missing", 0.1f);
  caller->InvokeRepeating("AlsoMissing", 0.1f, 1);
  EXPECT_FALSE(caller->IsInvoking());
  // Counts error lines that hold both the quoted method name and the object's name, "manager".
  int errors = 0;
  for (const auto& line : Debug::Record())
    if (line.level == LogLevel::Error &&
        (line.text.find("\"Missing\"") != std::string::npos ||
         line.text.find("\"AlsoMissing\"") != std::string::npos) &&
        line.text.find("manager") != std::string::npos)
      ++errors;
  EXPECT_EQ(errors, 2);
  EXPECT_FALSE(caller->CallMethod("Missing"));
}

TEST_F(InvokeTest, ADelayedCallStillRunsAfterItsComponentIsDisabledOrItsObjectDeactivated) {
  caller->Invoke("UpdateRestart", 0.1f);
  caller->Invoke("Tick", 0.1f);
  caller->SetEnabled(false);
  Frames(10);
  EXPECT_EQ(caller->restartFrames, (std::vector<long long>{6}));

  caller->SetEnabled(true);
  // Scheduled after frame 10, so 0.1 s later is frame 16.
  caller->Invoke("UpdateRestart", 0.1f);
  go->SetActive(false);
  Frames(10);
  EXPECT_EQ(caller->restartFrames, (std::vector<long long>{6, 16}));
}

TEST_F(InvokeTest, DestroyDropsPendingCalls) {
  caller->Invoke("UpdateRestart", 0.5f);
  caller->InvokeRepeating("Tick", 0, 0.1f);
  Frames(3);
  // With a 0.1 s interval the second run would be in frame 7, so only the first has happened by
  // frame 3.
  EXPECT_EQ(caller->tickFrames, (std::vector<long long>{1}));
  app.Destroy(go);
  Frames(1);
  EXPECT_EQ(app.pendingInvokeCount(), 0u);
  Frames(60);  // nothing may run on the destroyed component (ASan would catch it)
  EXPECT_EQ(app.pendingInvokeCount(), 0u);
}

TEST_F(InvokeTest, DestroyingTheComponentAloneDropsItsCalls) {
  caller->Invoke("UpdateRestart", 0.5f);
  auto* other = go->AddComponent<Caller>();
  other->Invoke("UpdateRestart", 0.5f);
  app.Destroy(caller);
  Frames(40);
  // The sibling on the same object keeps its own call, due at 0.5 s, frame 30.
  EXPECT_EQ(other->restartFrames, (std::vector<long long>{30}));
  EXPECT_EQ(app.pendingInvokeCount(), 0u);
}

}  // namespace
}  // namespace engine
