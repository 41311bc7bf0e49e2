/*
 * Drives a small figure with simulated touches, one per frame, and checks how an attempt ends and
 * what follows. An attempt ends when the last edge is traced, when the finger lifts early, or when
 * the stroke reaches a corner with no untraced edge while another edge is still open. The tests
 * read the result from the level itself: `setCorner` is the corner the stroke stands on, `ind` the
 * edge being traced or -1, and `isUpdating` whether touches are read. A frame lasts 1/60 s, so
 * delays are counted in frames from the one that caused them, and an extra frame in a test shifts
 * its count.
 */
#include <gtest/gtest.h>

#include "BoardFixture.hpp"
#include "engine/Prefs.hpp"
#include "flow/OneLineManager.hpp"
#include "flow/Preferences.hpp"
#include "presentation/Shop.hpp"

using namespace game;

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace boardtest {
namespace {

// c0 (-4, 0) to c1 (0, 0) to c2 (4, 0), and a spur c1 to c3 (0, 4): c2 is a dead end before the spur.
LevelFile Tee() { return Figure({{-4, 0}, {0, 0}, {4, 0}, {0, 4}}, {{0, 1, {}}, {1, 2, {}}, {1, 3, {}}}); }
LevelFile TwoEdges() { return Figure({{-4, 0}, {0, 0}, {4, 0}}, {{0, 1, {}}, {1, 2, {}}}); }

// Keeps the level file as a member so that a test can compare the built lines with the gradients
// it was built from.
class Completion : public BoardTest {
 protected:
  // Looks at the stroke lines, not at the grey figure under them, and includes edges whose stroke
  // is still hidden. It compares whole gradients and stops at the first mismatch; a level without
  // edges would give true.
  bool AllDrawnLines(const engine::Gradient& g) const {
    for (const auto& p : level->paths)
      if (!(p.lineDraw->colorGradient == g)) return false;
    return true;
  }
  // Runs the stroke into the dead end at c2 and stops in the frame of that failure by overlap.
  void RunIntoDeadEnd() {
    Began({-4, 0});
    TraceEdge(0);
    ASSERT_EQ(CornerIndex(level->setCorner), 1);
    // The loop ends in the failing frame itself, because callers count the 42 frames to the
    // restart from there. One more Moved here would shift those counts. A failed ASSERT leaves
    // this helper but not the test that called it.
    for (float x = 0.1f; x <= 4 && level->isUpdating; x += 0.1f) Moved({x, 0});
    ASSERT_FALSE(level->isUpdating);
    ASSERT_EQ(CornerIndex(level->setCorner), 2);
  }
  LevelFile file;
};

// ---- completion

TEST_F(Completion, TracingEveryEdgeCompletesTheFigure) {
  file = TwoEdges();
  Build(file);
  Began({-4, 0});
  TraceEdge(0);
  EXPECT_FALSE(level->allCompleted);
  TraceEdge(1);
  EXPECT_TRUE(level->allCompleted);
  EXPECT_FALSE(level->isUpdating);
  // Completion drops the stroke as well: no corner is held and no edge is current, the same idle
  // state that a restart leaves.
  EXPECT_FALSE(level->setCorner);
  EXPECT_EQ(level->ind, -1);
  EXPECT_TRUE(AllDrawnLines(file.completeLineGradient));
  EXPECT_TRUE(manager->completeLvl);  // the manager's end of level ran
  EXPECT_EQ(Vibrations(), (std::vector<int64_t>{200}));
  // TwoEdges gives no points, so each edge consists of its two corners and a full stroke over it
  // holds exactly 2 positions.
  for (int e = 0; e < 2; ++e) EXPECT_EQ(DrawnLine(e).size(), 2u);
}

TEST_F(Completion, NoInputIsReadAfterCompletionEvenWhenInputIsTurnedBackOn) {
  file = TwoEdges();
  Build(file);
  Began({-4, 0});
  TraceEdge(0);
  TraceEdge(1);
  ASSERT_TRUE(level->allCompleted);
  level->isUpdating = true;  // as the game flow's pause does 0.1 s later
  // With `isUpdating` forced on, `allCompleted` is what has to hold input back. Otherwise this
  // lift could count as a failure with a vibration of 150, and the next touch could start a new
  // stroke at c0.
  Ended({4, 0});
  Began({-4, 0});
  NoTouch(30);
  EXPECT_TRUE(AllDrawnLines(file.completeLineGradient));
  EXPECT_EQ(Vibrations(), (std::vector<int64_t>{200}));
  EXPECT_FALSE(level->setCorner);
  EXPECT_TRUE(level->paths[0].isCompleted);
  EXPECT_TRUE(DrawnLineShown(1));
}

// ---- failure by lifting

TEST_F(Completion, ALiftFailsWithTheLiftFeedbackAndRestartsAfterATenthOfASecond) {
  file = Tee();
  Build(file);
  Began({-4, 0});
  TraceEdge(0);
  // The finger is 0.125 above edge 1. That is 8/64, which the test camera maps without rounding,
  // and the touch still selects edge 1.
  Moved({1, 0.125f});
  ASSERT_EQ(level->ind, 1);
  Ended({1, 0.125f});
  EXPECT_FALSE(level->isUpdating);
  EXPECT_TRUE(FailClipPlaying());
  EXPECT_EQ(Vibrations(), (std::vector<int64_t>{150}));
  EXPECT_TRUE(AllDrawnLines(file.failLineGradient));
  // The cross belongs to the overlap failure. A lift gives the sound, the vibration of 150 and the
  // fail colours, but leaves the cross hidden.
  EXPECT_FALSE(cross->activeSelf());
  EXPECT_TRUE(level->IsInvoking("UpdateRestart"));

  // Touches before the restart are ignored; the restart comes in the sixth frame (0.1 s).
  Began({4, 0});
  // The ignored touch and these four frames make five, so the restart at 0.1 s * 60 = 6 frames is
  // still one frame away.
  NoTouch(4);
  EXPECT_FALSE(level->isUpdating);
  EXPECT_TRUE(level->setCorner) << "the restart has not yet cleared the corner";
  NoTouch();
  EXPECT_TRUE(level->isUpdating);
  EXPECT_FALSE(level->setCorner);
  EXPECT_EQ(level->ind, -1);
  EXPECT_FALSE(level->paths[0].isCompleted);
  EXPECT_TRUE(AllDrawnLines(entryColor));
  // A lift is not reported to analytics, unlike a dead end, which sends one "Fail" event.
  EXPECT_TRUE(LevelEvents("Fail").empty());
}

// The finger never leaves c0, so no edge has been started when it lifts. Holding a corner is
// already enough for the lift to count as a failure.
TEST_F(Completion, ATapFailsLikeALift) {
  Build(Tee());
  Began({-4, 0});
  Ended({-4, 0});
  EXPECT_FALSE(level->isUpdating);
  EXPECT_EQ(Vibrations(), (std::vector<int64_t>{150}));
  EXPECT_TRUE(FailClipPlaying());
  NoTouch(6);
  EXPECT_TRUE(level->isUpdating);
}

TEST_F(Completion, ALiftWithoutASoundPlayerStillFails) {
  Build(Tee());
  // Cleared after Build, so the figure was set up with a sound player and loses it before the
  // failure. The vibration and the stop of input must not depend on the sound.
  manager->sounds = nullptr;
  Began({-4, 0});
  Ended({-4, 0});
  EXPECT_FALSE(level->isUpdating);
  EXPECT_FALSE(soundSource->isPlaying());
  EXPECT_EQ(Vibrations(), (std::vector<int64_t>{150}));
}

// ---- failure by overlap

TEST_F(Completion, AnOverlapShowsTheCrossVibratesAndRestartsAfterSevenTenths) {
  file = Tee();
  Build(file);
  RunIntoDeadEnd();
  EXPECT_TRUE(cross->activeSelf());
  EXPECT_TRUE(FailClipPlaying());
  EXPECT_EQ(Vibrations(), (std::vector<int64_t>{200}));
  EXPECT_TRUE(AllDrawnLines(file.failLineGradient));
  EXPECT_EQ(LevelEvents("Fail"), (std::vector<std::string>{"Level 1"}));

  // The restart comes 42 frames (0.7 s) after the failing frame.
  NoTouch(41);
  // 0.7 s * 60 = 42 frames: after 41 the cross is still up and input is off, and the next frame
  // brings the restart.
  EXPECT_FALSE(level->isUpdating);
  EXPECT_TRUE(cross->activeSelf());
  NoTouch();
  EXPECT_TRUE(level->isUpdating);
  EXPECT_FALSE(cross->activeSelf());
  EXPECT_FALSE(level->setCorner);
  EXPECT_EQ(level->ind, -1);
  EXPECT_TRUE(AllDrawnLines(entryColor));
  for (const auto& p : level->paths) EXPECT_FALSE(p.isCompleted);
  // The count is checked again after the restart, which must not send the event a second time.
  EXPECT_EQ(LevelEvents("Fail").size(), 1u);
}

// The event depends on two numbers. The stored position decides whether it is sent, which needs
// `storedLevel` < `entries`; the number in the text is `levelIndex` + 1. With position 1, 3
// entries and figure index 2, the event is sent and reads "Level 3", not "Level 2".
struct FailEventCase {
  const char* name;
  int storedLevel;
  int entries;
  int levelIndex;
  std::vector<std::string> events;
};

// Completion already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FailEvent : public Completion, public ::testing::WithParamInterface<FailEventCase> {};

TEST_P(FailEvent, IsReportedOnceWithTheLevelNumberWhileTheStoredPositionIsInsideTheCatalogue) {
  const FailEventCase& c = GetParam();
  Preferences::SetLevel(c.storedLevel);
  Build(Tee(), false, c.entries, c.levelIndex);
  RunIntoDeadEnd();
  // 60 frames run past the restart at 42, so an event repeated by the restart would show up in the
  // list.
  NoTouch(60);
  EXPECT_EQ(LevelEvents("Fail"), c.events);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailEvent,
                         ::testing::Values(FailEventCase{"FirstLevel", 0, 1, 0, {"Level 1"}},
                                           FailEventCase{"LastPosition", 2, 3, 2, {"Level 3"}},
                                           FailEventCase{"NumberFromTheFigureShown", 1, 3, 2, {"Level 3"}},
                                           FailEventCase{"PastTheEnd", 1, 1, 0, {}},
                                           FailEventCase{"FarPastTheEnd", 7, 3, 1, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Completion, TouchesDuringTheOverlapWaitAreIgnored) {
  Build(Tee());
  RunIntoDeadEnd();
  // This is a copy, not a reference, so the comparison below notices a recolouring during the
  // wait.
  const auto failColours = level->paths[0].lineDraw->colorGradient;
  Began({-4, 0});
  EXPECT_EQ(CornerIndex(level->setCorner), 2) << "a touch that begins starts no stroke";
  Moved({-3, 0.25f});
  Ended({-3, 0.25f});
  EXPECT_EQ(CornerIndex(level->setCorner), 2);
  EXPECT_EQ(Vibrations(), (std::vector<int64_t>{200}));
  EXPECT_EQ(level->ind, -1);
  EXPECT_TRUE(level->paths[0].lineDraw->colorGradient == failColours);
  EXPECT_TRUE(level->IsInvoking("UpdateRestart")) << "the one restart still waits";
}

// The triangle c0 (-4, 0), c1 (4, 0), c2 (0, 4) with a spur c1 to c3 (4, -4): around the triangle from
// c0, the stroke comes back to c0 with both its edges traced and the spur left, a dead end.
LevelFile TriangleWithSpur() {
  // The route c0, c1, c2, c0 uses edges 0, 1 and 2. Edge 3 starts at c1, so at c0 nothing is left
  // to trace although the figure is incomplete.
  return Figure({{-4, 0}, {4, 0}, {0, 4}, {4, -4}}, {{0, 1, {}}, {1, 2, {}}, {2, 0, {}}, {1, 3, {}}});
}

// What the finger does once the game flow has turned input back on during the wait for the restart.
enum class AfterFailure { NearTheMiddleOfATracedEdge, Lifts };

struct OneFailureCase {
  const char* name;
  AfterFailure then;
};

class OneFailure : public Completion, public ::testing::WithParamInterface<OneFailureCase> {};

TEST_P(OneFailure, GivesOneFeedbackOneEventAndOneRestart) {
  Build(TriangleWithSpur());
  Began({-4, 0});
  TraceEdge(0);
  TraceEdge(1);
  // The side from c2 to c0 is about 5.66 long, so a step of 0.025 moves the finger about 0.14
  // units per frame. The loop stops in the frame in which the attempt fails.
  for (float t = 0.025f; t <= 1 && level->isUpdating; t += 0.025f) Moved(Vector2::Lerp({0, 4}, {-4, 0}, t));
  ASSERT_FALSE(level->isUpdating) << "the dead end at c0 failed the attempt";
  ASSERT_EQ(CornerIndex(level->setCorner), 0);
  ASSERT_EQ(level->lastPathIndex, 2);
  const long long failedAt = app.frameCount();

  // Input back on 0.1 s later, with the stroke still standing at the dead end.
  manager->ResetLevelUpdate();
  // Input returns after 0.1 s, which is six frames; the seventh makes sure it is on. The finger
  // rests on the dead end meanwhile, so the same failure could be detected again while the first
  // restart is still waiting.
  for (int frame = 0; frame < 7; ++frame) Moved({-4, 0});
  ASSERT_TRUE(level->isUpdating);
  switch (GetParam().then) {
    case AfterFailure::NearTheMiddleOfATracedEdge:
      // In one step: the dead end at c0, then the middle of edge 0, which is not the edge traced last.
      Moved({0, 0.125f});
      Moved({0, 0.125f});
      break;
    case AfterFailure::Lifts:
      // An ordinary lift would add a vibration of 150 and its own restart after six frames. While
      // a failure is pending it must add neither.
      Ended({-4, 0});
      break;
  }
  EXPECT_EQ(Vibrations(), (std::vector<int64_t>{200}));
  EXPECT_EQ(LevelEvents("Fail"), (std::vector<std::string>{"Level 1"}));

  // The one restart comes 0.7 s (42 frames) after the failing frame; none follows it.
  while (cross->activeSelf() && app.frameCount() < failedAt + 120) NoTouch();
  // Measured from the failing frame, so the frames spent above count too: 7 + 2 moves leave 33
  // frames without touch, 7 + 1 with the lift leave 34. The limit of 120 ends the loop if the
  // cross never goes away.
  EXPECT_EQ(app.frameCount() - failedAt, 42);
  EXPECT_FALSE(level->IsInvoking("UpdateRestart"));
  EXPECT_FALSE(level->failurePending);
  Began({-4, 0});
  // A second restart, queued when input came back, would fall due at most about ten frames after
  // the first one. Holding a new stroke for 90 frames covers that with a wide margin.
  for (int frame = 0; frame < 90; ++frame) Moved({-3, 0.125f});
  EXPECT_EQ(CornerIndex(level->setCorner), 0) << "a second restart would have ended this stroke";
  EXPECT_EQ(level->ind, 0);
  EXPECT_TRUE(level->isUpdating);
  EXPECT_EQ(Vibrations(), (std::vector<int64_t>{200}));
  EXPECT_EQ(LevelEvents("Fail").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneFailure,
                         ::testing::Values(OneFailureCase{"NearTheMiddleOfATracedEdge",
                                                          AfterFailure::NearTheMiddleOfATracedEdge},
                                           OneFailureCase{"Lifts", AfterFailure::Lifts}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- restart colours

TEST_F(Completion, TheRestartUsesTheShopLineSkinWhenOneIsChosen) {
  file = Tee();
  BuildScene(file);
  // Three different colours, so that taking the wrong index shows: the choice of 2 must give the
  // third one.
  engine::Gradient skins[3] = {engine::Gradient(engine::Color{0, 0, 0, 1}), engine::Gradient(engine::Color{1, 0, 1, 1}),
                               engine::Gradient(engine::Color{0, 1, 1, 1})};
  {
    engine::App::BuildScope scope(app);
    auto* shop = app.CreateGameObject("Shop")->AddComponent<Shop>();
    shop->SetEnabled(false);  // its start-up restore is the shop's business
    shop->levelLineGradient.assign(std::begin(skins), std::end(skins));
    manager->ShopeManager = shop;
  }
  BuildFigure();
  // Stored after the figure's set-up, so a colour chosen later still has to reach the lines at the
  // next restart.
  engine::Prefs::SetInt("LineColorShop", 2);

  // Both passes use the same figure. The second shows that turning the shop colour off brings the
  // entry colour back and that nothing of the skin sticks.
  for (bool shopColour : {true, false}) {
    SCOPED_TRACE(shopColour ? "shop colour" : "level colour");
    manager->isShopLineColor = shopColour;
    Began({-4, 0});
    Ended({-4, 0});
    ASSERT_TRUE(AllDrawnLines(file.failLineGradient));
    NoTouch(6);
    ASSERT_TRUE(level->isUpdating);
    EXPECT_TRUE(AllDrawnLines(shopColour ? skins[2] : entryColor));
  }
}

TEST_F(Completion, AllPathsColorColoursEveryDrawnLine) {
  Build(Tee());
  engine::Gradient g(engine::Color{0.5f, 0.25f, 0.125f, 1});
  level->AllPathsColor(g);
  EXPECT_TRUE(AllDrawnLines(g));
  for (const auto& p : level->paths) EXPECT_FALSE(p.lineLevel->colorGradient == g);
}

// ---- set-up

TEST_F(Completion, AnOrdinaryLevelTakesInputAtOnceWithTheEntryColour) {
  file = Tee();
  Build(file);
  EXPECT_TRUE(level->isUpdating);
  EXPECT_EQ(level->ind, -1);
  EXPECT_TRUE(level->drawLineGradient == entryColor);
  EXPECT_TRUE(AllDrawnLines(entryColor));
  for (const auto& p : level->paths) {
    EXPECT_TRUE(p.lineLevel->colorGradient == file.levelLineGradient);
    EXPECT_FLOAT_EQ(p.edge->edgeRadius, 0.22f);
    EXPECT_FLOAT_EQ(p.lineLevel->startWidth, 0.4f);
    EXPECT_FLOAT_EQ(p.lineDraw->endWidth, 0.5f);
  }
  EXPECT_EQ(level->mainCam.get(), cam);
  EXPECT_EQ(level->manager.get(), manager);
  Began({-4, 0});
  EXPECT_EQ(CornerIndex(level->setCorner), 0);
}

TEST_F(Completion, AHardLevelIgnoresTouchesForThreeSecondsThenRestarts) {
  Build(Tee(), true);
  EXPECT_FALSE(level->isUpdating);
  EXPECT_TRUE(hardIntro->activeSelf());
  // The set-up ran in frame 1; both delayed calls come due in frame 181.
  for (int frame = 2; frame < 181; ++frame) {
    Began({-4, 0});
    ASSERT_FALSE(level->setCorner) << "frame " << frame;
  }
  EXPECT_FALSE(level->isUpdating);
  EXPECT_TRUE(hardIntro->activeSelf());
  NoTouch();
  EXPECT_TRUE(level->isUpdating);
  EXPECT_FALSE(hardIntro->activeSelf());
  EXPECT_TRUE(AllDrawnLines(entryColor));
  Began({-4, 0});
  EXPECT_EQ(CornerIndex(level->setCorner), 0);
}

TEST_F(Completion, TheShopSkinReplacesTheMaterialAndGradientOfTheDrawnLinesOnly) {
  file = Tee();
  Build(file);
  engine::Gradient g(engine::Color{1, 0.5f, 0, 1});
  level->ApplyGradientsAndEdgeRadiiShope(engine::Material{"dashed"}, g);
  for (const auto& p : level->paths) {
    EXPECT_EQ(p.lineDraw->material.name, "dashed");
    EXPECT_TRUE(p.lineDraw->colorGradient == g);
    EXPECT_EQ(p.lineLevel->material.name, "plain");
    EXPECT_TRUE(p.lineLevel->colorGradient == file.levelLineGradient);
  }
  // The material stays through failures and restarts.
  Began({-4, 0});
  Ended({-4, 0});
  NoTouch(6);
  // The gradient is left out here, because the failure and the restart each set colours of their
  // own; the material is not theirs to change.
  for (const auto& p : level->paths) EXPECT_EQ(p.lineDraw->material.name, "dashed");
}

}  // namespace
}  // namespace boardtest
