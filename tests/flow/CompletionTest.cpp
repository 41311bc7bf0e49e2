/*
 * Drives the play scene through the completion of a level and the moves that follow it, and checks
 * what is shown, played, stored and logged. Tests put values in the preference store, load the
 * scene, call the manager directly and then step frames, measuring waits on the app's clock.
 * Advancing takes two acts that must come in order: LevelUpdate writes the stored position, and
 * Replay followed by RunReload builds the scene that reads it. The tables cover the gate of the
 * review prompt, the stored counters, the ends of the catalogue and the vibration lengths.
 */
#include <gtest/gtest.h>

#include <limits>

#include "FlowTestSupport.hpp"
#include "flow/Preferences.hpp"

using namespace game;

using namespace flowtest;
using engine::Json;
using engine::Prefs;

namespace {

class Completion : public PlaySceneTest {
 protected:
  // Both preferences must be written before LoadPlay, because the scene picks its figure from the
  // stored position while it loads.
  void Loaded(int stored) {
    Prefs::SetInt("OneLineLevel", stored);
    Prefs::SetInt("FirstTimeTutorial", 1);
    LoadPlay();
    RunFor(0.2);  // past the sound player's repair
  }
  // Runs frames until the complete panel shows; the game time it took since `from`.
  double UntilCompletePanel(double from, double limit = 3) {
    while (!objs.completePanel->activeSelf() && app->time() < from + limit) Step();
    // The loop also ends at the limit, so a panel that never shows gives about 3 s instead of a
    // hang. Callers must check the panel or put an upper bound on the result.
    return app->time() - from;
  }
};

}  // namespace

TEST_F(Completion, TheWholeSequenceWithItsWaits) {
  Loaded(0);
  auto* audio = OneLineAudio::inst.get();
  ASSERT_TRUE(audio);
  EXPECT_TRUE(objs.tick->activeSelf());
  EXPECT_TRUE(objs.bottomBtns->activeSelf());

  // Taken with no frame in between, so every wait below counts from the call itself.
  double t0 = app->time();
  M()->OnCompleted();
  // At once: the praise, the win sound, the vibration, the bar of buttons gone.
  EXPECT_TRUE(M()->completeLvl);
  EXPECT_FALSE(objs.bottomBtns->activeSelf());
  EXPECT_TRUE(objs.APText->activeSelf());
  auto* praise = objs.APText->GetComponent<engine::Image>();
  EXPECT_TRUE(praise->sprite.name == "great" || praise->sprite.name == "awesome" || praise->sprite.name == "perfect");
  // The rectangle takes the pixel size of whichever praise was picked, for example 640 by 200 for
  // "great". The three sprites differ in size, so a size left over from another one would show.
  EXPECT_EQ(objs.APText->GetComponent<engine::RectTransform>()->sizeDelta, praise->sprite.pixelSize);
  EXPECT_EQ(audio->soundSource->clip->name, "win");
  EXPECT_EQ(sdk::Vibrator::GetSystemService().durations(), (std::vector<int64_t>{200}));
  EXPECT_TRUE(engine::Debug::Contains("Vibrate 200 ms"));

  // Before 0.3 s nothing more happens.
  while (app->time() < t0 + 0.3 - kFrame) {
    // The loop stops one frame early: a step taken before t0 + 0.3 - kFrame ends before t0 + 0.3,
    // so the panel must still be visible after each of these steps.
    Step();
    ASSERT_TRUE(objs.uiPanel->activeSelf());
  }
  // From 0.3 s: the interface hides and the camera zooms to the completion size and back.
  RunFor(2 * kFrame);
  EXPECT_FALSE(objs.uiPanel->activeSelf());
  // The zoom goes out and comes back within this stretch, so the peak has to be tracked frame by
  // frame; a single reading at the end would miss it.
  float largest = objs.camera->orthographicSize;
  while (app->time() < t0 + 0.9 - kFrame) {
    Step();
    largest = std::max(largest, objs.camera->orthographicSize);
    ASSERT_FALSE(objs.confetti->activeSelf());
  }
  // FigurePrefab sets cameraSizeComp to 12. The tolerance allows for a peak that falls between two
  // sampled frames.
  EXPECT_NEAR(largest, 12, 0.15) << "zoomed to cameraSizeComp";
  // From 0.9 s: confetti and its sound.
  RunFor(3 * kFrame);
  EXPECT_TRUE(objs.confetti->activeSelf());
  EXPECT_EQ(audio->soundSource->clip->name, "conffetiComp");
  EXPECT_NEAR(objs.camera->orthographicSize, 10, 1e-4) << "zoomed back to cameraSize";
  EXPECT_TRUE(objs.tick->activeSelf());
  EXPECT_FALSE(objs.completePanel->activeSelf());

  // At 1.9 s: the complete panel; the tick and the timeout panel hide.
  objs.timeoutPanel->SetActive(true);
  // Passing t0 rather than the present time makes the result the whole wait since OnCompleted,
  // with the earlier phases included.
  double shownAfter = UntilCompletePanel(t0);
  EXPECT_GE(shownAfter, 1.9);
  // The four frames of slack put the upper bound at about 1.967 s, since each wait in the chain
  // can end only on a frame.
  EXPECT_LE(shownAfter, 1.9 + 4 * kFrame);
  EXPECT_FALSE(objs.tick->activeSelf());
  EXPECT_FALSE(objs.timeoutPanel->activeSelf());
  // Position 0 with the default AdLevel 2: no review prompt.
  EXPECT_FALSE(objs.review->activeSelf());
  EXPECT_FALSE(Prefs::HasKey("RateGame"));
  // The sequence does not advance the stored position.
  EXPECT_EQ(Preferences::Level(), 0);
  // Still the single 200 ms pulse from the start: the later phases add no vibration.
  EXPECT_EQ(sdk::Vibrator::GetSystemService().durations().size(), 1u);
}

TEST_F(Completion, CompletePanelRunsTheSequenceWithoutTheCompletionCues) {
  Loaded(0);
  double t0 = app->time();
  // Calling this directly skips what OnCompleted does at once, so completeLvl stays false and
  // nothing vibrates, yet the panel keeps the same 1.9 s wait.
  M()->CompletePanel();
  EXPECT_FALSE(M()->completeLvl);
  EXPECT_TRUE(sdk::Vibrator::GetSystemService().durations().empty());
  double shownAfter = UntilCompletePanel(t0);
  EXPECT_GE(shownAfter, 1.9);
  EXPECT_LE(shownAfter, 1.9 + 4 * kFrame);
}

// One row of the review gate. The rows agree with this rule: the prompt opens when stored + 1
// reaches adLevel and RateGame holds no non-zero value, and opening it stores 1.
struct ReviewCase {
  const char* name;
  int stored;
  // Kept at 64 bits because the rows go past the range of int, up to 2^40 and down to the smallest
  // value, from which one cannot be subtracted without overflow.
  int64_t adLevel;
  std::optional<int> rateGame;  // stored before the completion
  bool reviewShown;
  int rateGameAfter;  // -1: absent
};

class ReviewGate : public Completion, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewGate, FirstQualifyingCompletionOpensTheReviewPrompt) {
  const auto& c = GetParam();
  // Set after the fixture's SetUp has called ResetDefaults, which would otherwise come later and
  // could undo it.
  FirebaseManager::AdLevel = c.adLevel;
  // An empty optional leaves the key absent, which is a different starting state from a stored 0.
  if (c.rateGame) Prefs::SetInt("RateGame", *c.rateGame);
  Loaded(c.stored);
  double t0 = app->time();
  M()->OnCompleted();
  UntilCompletePanel(t0);
  // UntilCompletePanel may have returned on its time limit, and a hidden prompt would then prove
  // nothing.
  ASSERT_TRUE(objs.completePanel->activeSelf());
  EXPECT_EQ(objs.review->activeSelf(), c.reviewShown);
  // A missing key is checked with HasKey, because GetInt alone does not show whether a value was
  // stored.
  if (c.rateGameAfter < 0)
    EXPECT_FALSE(Prefs::HasKey("RateGame"));
  else
    EXPECT_EQ(Prefs::GetInt("RateGame"), c.rateGameAfter);
}

// With adLevel 6, position 4 gives 4 + 1 = 5 and stays closed, while position 5 gives 6 and opens.
// With the default 2, position 1 opens the prompt only while RateGame is unset. A gate that
// computes adLevel - 1 would overflow on the row with the smallest value.
INSTANTIATE_TEST_SUITE_P(Table, ReviewGate,
                         ::testing::Values(ReviewCase{"PositionZeroDefaultAdLevel", 0, 2, std::nullopt, false, -1},
                                           ReviewCase{"PositionOneFirstTime", 1, 2, std::nullopt, true, 1},
                                           ReviewCase{"PositionOneAfterThePrompt", 1, 2, 1, false, 1},
                                           ReviewCase{"AnyNonZeroCountsAsShown", 3, 2, 7, false, 7},
                                           ReviewCase{"AdLevelZeroQualifiesPositionZero", 0, 0, std::nullopt, true, 1},
                                           ReviewCase{"NegativeAdLevel", 0, -5, std::nullopt, true, 1},
                                           ReviewCase{"SmallestAdLevelQualifiesEveryCompletion", 0,
                                                      std::numeric_limits<int64_t>::min(), std::nullopt, true, 1},
                                           ReviewCase{"BelowAHigherAdLevel", 4, 6, std::nullopt, false, -1},
                                           ReviewCase{"AtAHigherAdLevelMinusOne", 5, 6, std::nullopt, true, 1},
                                           ReviewCase{"HugeAdLevelNeverQualifies", 15, int64_t(1) << 40, std::nullopt,
                                                      false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Completion, ReviewPromptRequestsThenLaunchesTheStoreDialogAndHidesWhenClosed) {
  Loaded(1);
  double t0 = app->time();
  M()->OnCompleted();
  UntilCompletePanel(t0);
  ASSERT_TRUE(objs.review->activeSelf());
  auto* r = objs.review->GetComponent<R_Manager>();
  // No frame has run since the panel appeared, so the request is still pending here. The three
  // steps that follow let it finish and launch the dialog.
  EXPECT_FALSE(sdk::ReviewDialog::isOpen()) << "the request finishes in a later frame";
  Step(3);
  EXPECT_TRUE(sdk::ReviewDialog::isOpen());
  EXPECT_EQ(sdk::ReviewDialog::timesShown(), 1);
  EXPECT_TRUE(r->hasReviewInfo());
  EXPECT_FALSE(r->finished());
  // Close shuts the dialog at once, but the manager notices in a later frame. Only after more
  // steps is it finished, its review info dropped and the prompt hidden.
  r->Close();
  EXPECT_FALSE(sdk::ReviewDialog::isOpen());
  Step(3);
  EXPECT_TRUE(r->finished());
  EXPECT_FALSE(r->failed());
  EXPECT_FALSE(r->hasReviewInfo());
  EXPECT_FALSE(objs.review->activeSelf());

  // The next completion of the run asks for an interstitial instead; the prompt is not shown again.
  M()->LevelUpdate();
  // The stored position is now 2, which would still pass an adLevel of 2, so it is the stored
  // RateGame that keeps the prompt closed this time.
  M()->Replay();
  RunReload();
  RunFor(0.2);
  // Measured anew: with the old t0 the time limit could already be used up before the panel had a
  // chance to show.
  t0 = app->time();
  M()->OnCompleted();
  UntilCompletePanel(t0);
  EXPECT_FALSE(objs.review->activeSelf());
  EXPECT_EQ(sdk::ReviewDialog::timesShown(), 1);
}

TEST_F(Completion, AFailedReviewRequestEndsSilentlyAndIsNotRetried) {
  // Must be set before the prompt opens, since the request goes out on its own once it does.
  sdk::ReviewManager::SetFailRequests(true);
  Loaded(1);
  double t0 = app->time();
  M()->OnCompleted();
  UntilCompletePanel(t0);
  ASSERT_TRUE(objs.review->activeSelf());
  auto* r = objs.review->GetComponent<R_Manager>();
  Step(3);
  EXPECT_TRUE(r->finished());
  EXPECT_TRUE(r->failed());
  EXPECT_FALSE(sdk::ReviewDialog::isOpen());
  EXPECT_EQ(sdk::ReviewDialog::timesShown(), 0);
  EXPECT_FALSE(objs.review->activeSelf());
  // The prompt counts as shown although no dialog appeared, so a failed request is not repeated at
  // a later completion.
  EXPECT_EQ(Prefs::GetInt("RateGame"), 1);
  EXPECT_TRUE(objs.completePanel->activeSelf()) << "the game goes on";
}

TEST_F(Completion, ClosingTheReviewPromptBeforeTheStoreAnswersEndsTheFlow) {
  Loaded(1);
  double t0 = app->time();
  M()->OnCompleted();
  UntilCompletePanel(t0);
  auto* r = objs.review->GetComponent<R_Manager>();
  // Closed before any frame runs, while the request is still unanswered. The four steps then give
  // the answer time to arrive, and it must not open the dialog.
  r->Close();
  Step(4);
  EXPECT_TRUE(r->finished());
  EXPECT_FALSE(sdk::ReviewDialog::isOpen());
  EXPECT_FALSE(objs.review->activeSelf());
}

// ---- advancing

struct UpdateCase {
  const char* name;
  int stored;
  // The level number counts on without end, while the stored position stops at 16, the size of the
  // catalogue.
  int number;
  int expectedLevel;
  int expectedNumber;
  std::optional<int> completedLevel;  // the completion event's level, when one is sent
};

class LevelUpdateTable : public PlaySceneTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(LevelUpdateTable, AdvancesTheStoredProgress) {
  const auto& c = GetParam();
  Prefs::SetInt("OneLineLevel", c.stored);
  Prefs::SetInt("OneLineLevelNumber", c.number);
  // Starts at 3, unrelated to the position, to show that this counter rises by one in every row,
  // even past the end of the catalogue.
  Prefs::SetInt("lvlprogress", 3);
  LoadPlay();
  // Counted after the load, which can log events of its own, such as the progression start; only
  // what LevelUpdate adds is compared.
  auto before = Events().size();
  M()->LevelUpdate();
  EXPECT_EQ(Preferences::Level(), c.expectedLevel);
  EXPECT_EQ(Preferences::LevelNumber(), c.expectedNumber);
  EXPECT_EQ(Prefs::GetInt("lvlprogress"), 4);
  auto events = Events();
  std::vector<Json> added(events.begin() + long(before), events.end());
  if (c.completedLevel) {
    std::string level = "Level " + std::to_string(*c.completedLevel);
    ASSERT_EQ(added.size(), 2u);
    // The order matters as well as the content: the app_metrics event is written before the
    // game_analytics one.
    EXPECT_EQ(added[0],
              (Json{{"sdk", "app_metrics"}, {"event", "LevelProgression"}, {"params", {{"LevelComplete", level}}}}));
    EXPECT_EQ(added[1], (Json{{"sdk", "game_analytics"},
                              {"event", "progression"},
                              {"params", {{"status", "Complete"}, {"progression01", level}}}}));
  } else {
    EXPECT_TRUE(added.empty());
  }
}

// From position 15 and number 16, the update gives 16 and 17 and reports "Level 16". From position
// 16 the position stays, the number goes from 17 to 18 and no event is sent.
INSTANTIATE_TEST_SUITE_P(Table, LevelUpdateTable,
                         ::testing::Values(UpdateCase{"First", 0, 1, 1, 2, 1}, UpdateCase{"Middle", 7, 8, 8, 9, 8},
                                           UpdateCase{"LastEntry", 15, 16, 16, 17, 16},
                                           UpdateCase{"PastTheEnd", 16, 17, 16, 18, std::nullopt},
                                           UpdateCase{"FarPastTheEnd", 16, 90, 16, 91, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaySceneTest, CountersAtTheLargestIntegerStayThereWhenALevelCompletes) {
  // One more step from here would overflow a signed int, so both counters have to hold at the
  // maximum.
  const int top = std::numeric_limits<int>::max();
  Prefs::SetInt("OneLineLevelNumber", top);
  Prefs::SetInt("lvlprogress", top);
  LoadPlay();
  M()->LevelUpdate();
  EXPECT_EQ(Preferences::LevelNumber(), top);
  EXPECT_EQ(Prefs::GetInt("lvlprogress"), top);
}

TEST_F(PlaySceneTest, ContinueAdvancesAndTheNextLoadShowsTheNextLevel) {
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  // In the first pass LevelUpdate stores 1, the reload builds "Figure 1", and the label reads
  // "Level 2" because it counts from one while figures count from zero.
  for (int expected = 1; expected <= 3; ++expected) {
    M()->LevelUpdate();
    M()->Replay();
    RunReload();
    EXPECT_EQ(M()->levelIndex, expected);
    EXPECT_EQ(FigureName(), "Figure " + std::to_string(expected));
    EXPECT_EQ(objs.levelText->text, "Level " + std::to_string(expected + 1));
    EXPECT_FALSE(M()->completeLvl) << "a new manager per load";
  }
}

TEST_F(PlaySceneTest, TheWholeCatalogueThenRandomLevelsWithTheNumberStillCounting) {
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  for (int i = 0; i < 20; ++i) {
    M()->LevelUpdate();
    M()->Replay();
    RunReload();
  }
  EXPECT_EQ(Preferences::Level(), 16);
  EXPECT_EQ(Preferences::LevelNumber(), 21);
  EXPECT_EQ(Prefs::GetInt("lvlprogress"), 20);
  // Past the catalogue the figure is picked at random, so only the lower bound of the index is
  // checked.
  EXPECT_GE(M()->levelIndex, 14);
  EXPECT_EQ(objs.levelText->text, "Level 21");
  int completes = 0, starts = 0;
  for (auto& e : Events()) {
    if (e["sdk"] != "game_analytics" || e["event"] != "progression") continue;
    if (e["params"]["status"] == "Complete") ++completes;
    if (e["params"]["status"] == "Start") ++starts;
  }
  // Of the 20 updates, those from positions 0 to 15 report a completion; the last four start at 16
  // and report none.
  EXPECT_EQ(completes, 16);
  // There are 21 loads: the first one and 15 reloads show positions 0 to 15 and log a start, and
  // the remaining five at position 16 do not.
  EXPECT_EQ(starts, 16);
}

struct StepCase {
  const char* name;
  int index;
  bool next;
  int expected;
};

class NextPrevious : public PlaySceneTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(NextPrevious, ClampToTheCatalogueAndReload) {
  const auto& c = GetParam();
  Prefs::SetInt("OneLineLevel", 5);
  LoadPlay();
  // Overwritten by hand so that the index differs from the stored 5; the reload below can then
  // tell which of the two the next scene uses.
  M()->levelIndex = c.index;
  if (c.next)
    M()->Next();
  else
    M()->Previous();
  EXPECT_EQ(M()->levelIndex, c.expected);
  // What loads next is still the stored position.
  RunReload();
  EXPECT_EQ(FigureName(), "Figure 5");
}

// The catalogue has 16 figures, so 0 and 15 are the ends at which the index must stay put instead
// of wrapping round.
INSTANTIATE_TEST_SUITE_P(Table, NextPrevious,
                         ::testing::Values(StepCase{"NextInside", 3, true, 4}, StepCase{"NextAtTheEnd", 15, true, 15},
                                           StepCase{"PreviousInside", 3, false, 2},
                                           StepCase{"PreviousAtZero", 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaySceneTest, ReplayClicksAndReloadsTheActiveScene) {
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  RunFor(0.2);
  auto* audio = OneLineAudio::inst.get();
  // Drops sounds played during loading, so that the single one-shot counted below can only come
  // from Replay.
  audio->soundSource->ClearOneShots();
  engine::Ref<OneLineManager> before = OneLineManager::inst;
  M()->Replay();
  ASSERT_EQ(audio->soundSource->oneShots().size(), 1u);
  EXPECT_EQ(audio->soundSource->oneShots()[0].clip, "click");
  // Replay only asks for the load; the old scene stays until RunReload steps the next frame.
  EXPECT_TRUE(app->sceneLoadPending());
  RunReload();
  // Handles, not addresses: the new manager may well sit where the old one was freed.
  EXPECT_FALSE(before) << "the old manager went with its scene";
  ASSERT_TRUE(OneLineManager::inst);
  EXPECT_FALSE(OneLineManager::inst == before);
  EXPECT_EQ(app->activeSceneIndex(), 1);
  EXPECT_EQ(FigureName(), "Figure 0");
}

TEST_F(PlaySceneTest, ResetLevelUpdatePausesInputForATenthOfASecond) {
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  Step();
  ASSERT_TRUE(M()->level->isUpdating);
  M()->ResetLevelUpdate();
  EXPECT_FALSE(M()->level->isUpdating);
  double t0 = app->time();
  // Six frames of 1/60 s make up the tenth, and the 1e-9 keeps rounding in their sum from adding a
  // seventh pass.
  while (app->time() < t0 + 0.1 - 1e-9) {
    EXPECT_FALSE(M()->level->isUpdating);
    Step();
  }
  // One spare frame, so that input may resume either in the frame that reaches 0.1 s or in the one
  // after it.
  Step();
  EXPECT_TRUE(M()->level->isUpdating);
}

TEST_F(PlaySceneTest, OnFailedShowsAndHidesTheCross) {
  LoadPlay();
  M()->OnFailed(true);
  EXPECT_TRUE(objs.cross->activeSelf());
  M()->OnFailed(false);
  EXPECT_FALSE(objs.cross->activeSelf());
}

struct VibrateCase {
  int64_t ms;
  const char* line;
};

class VibrateTable : public PlaySceneTest, public ::testing::WithParamInterface<VibrateCase> {};

TEST_P(VibrateTable, ForwardsEveryDurationWhateverTheSwitch) {
  // The manager's Vibrate does not consult this setting: with 0 stored, the duration still reaches
  // the vibrator.
  Prefs::SetInt("Vibration", 0);
  LoadPlay();
  M()->Vibrate(GetParam().ms);
  EXPECT_EQ(sdk::Vibrator::GetSystemService().durations(), (std::vector<int64_t>{GetParam().ms}));
  EXPECT_TRUE(engine::Debug::Contains(GetParam().line));
}

// 2^33 does not fit in 32 bits and would be cut to 0, so this row shows that the duration stays 64
// bits wide all the way to the log line.
INSTANTIATE_TEST_SUITE_P(Table, VibrateTable,
                         ::testing::Values(VibrateCase{150, "Vibrate 150 ms"}, VibrateCase{200, "Vibrate 200 ms"},
                                           VibrateCase{int64_t(1) << 33, "Vibrate 8589934592 ms"}));
