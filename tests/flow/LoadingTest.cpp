/*
 * Exercises how the play scene starts a level. A test first sets stored preferences, remote values
 * or fixture settings, then LoadPlay runs the scene up to a loaded level, and the checks read the
 * manager through M(), the scene objects in objs, the event log and the debug log. Replay followed
 * by RunReload gives a further load within the same test, which shows what carries over and what
 * is read again. Whatever a load should see has to be set before that load begins.
 */
#include <gtest/gtest.h>

#include "FlowTestSupport.hpp"
#include "flow/LevelInfo.hpp"
#include "flow/Preferences.hpp"

using namespace game;

using namespace flowtest;
using engine::Json;
using engine::Prefs;

namespace {

// Copies keep the log's order. The result is empty when nothing matches, so a caller that indexes
// it relies on the event having been sent.
std::vector<Json> WithEvent(const std::vector<Json>& events, const std::string& name) {
  std::vector<Json> out;
  for (auto& e : events)
    if (e["event"] == name) out.push_back(e);
  return out;
}

}  // namespace

TEST_F(PlaySceneTest, FreshInstallationLoadsTheFirstLevelWithItsStartEvents) {
  LoadPlay();
  EXPECT_EQ(M()->levelIndex, 0);
  EXPECT_EQ(FigureName(), "Figure 0");
  EXPECT_EQ(objs.levelText->text, "Level 1");
  EXPECT_TRUE(objs.howToPlayPanel->activeSelf());
  EXPECT_EQ(Prefs::GetInt("FirstTimeTutorial"), 1);
  EXPECT_TRUE(objs.progressBar->activeSelf());
  EXPECT_FLOAT_EQ(objs.fill->fillAmount, 0.0f);
  EXPECT_FALSE(M()->IsPlayable()) << "the how-to-play panel blocks play";
  M()->HowToPlayState(false);
  EXPECT_TRUE(M()->IsPlayable());

  auto lines = EventLines();
  std::vector<std::string> expected = {
      R"({"event":"initialize","params":{},"sdk":"game_analytics"})",
      R"({"event":"LevelProgression","params":{"LevelStart":"Level 1"},"sdk":"app_metrics"})",
      R"({"event":"progression","params":{"progression01":"Level 1","status":"Start"},"sdk":"game_analytics"})"};
  // Comparing whole lines pins the order of the events and the text of each one, and any
  // additional event at start-up fails the test too.
  EXPECT_EQ(lines, expected);
  // Only the start routine's own keys are written on a first load.
  auto entries = Prefs::Store().Entries();
  // Stops here on a wrong count, so that entries[0] is not read from an empty list.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "FirstTimeTutorial");
}

TEST_F(PlaySceneTest, StartUpWaitsBeforeLoadingAndSetsTheFrameRate) {
  // Loads the scene directly instead of through LoadPlay, so that the frame between the scene's
  // appearance and the delayed level load can be observed.
  app->LoadSceneImmediately(1);
  Step();
  ASSERT_TRUE(M());
  EXPECT_FALSE(M()->level) << "nothing loads before 0.05 s";
  EXPECT_FALSE(objs.howToPlayPanel->activeSelf());
  RunFor(0.05);
  RunUntilLoaded();
  EXPECT_EQ(app->targetFrameRate(), 1000);
}

struct FillCase {
  int stored;
  float fill;
};

class ProgressFill : public PlaySceneTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ProgressFill, HardLevelsAtFourAndNine) {
  Prefs::SetInt("OneLineLevel", GetParam().stored);
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  EXPECT_EQ(M()->levelIndex, GetParam().stored);
  EXPECT_EQ(FigureName(), "Figure " + std::to_string(GetParam().stored));
  EXPECT_NEAR(objs.fill->fillAmount, GetParam().fill, 1e-6);
  // The bar on screen and the value the manager computes for the same position have to agree.
  EXPECT_NEAR(M()->ProgressFill(GetParam().stored), GetParam().fill, 1e-6);
  auto starts = WithEvent(Events(), "LevelProgression");
  ASSERT_EQ(starts.size(), 1u);
  // Positions count from 0 and reported levels from 1, so stored position 4 is sent as "Level 5".
  EXPECT_EQ(starts[0]["params"]["LevelStart"], "Level " + std::to_string(GetParam().stored + 1));
}

// Up to the hard level at 4 the fill is position / 4, so 3 gives 0.75. After it the count restarts
// over the five steps to 9: position 8 gives (8 - 4) / 5 = 0.8. Each hard level itself expects a
// full bar, and positions 10 and 15, beyond both, expect 0.
INSTANTIATE_TEST_SUITE_P(Table, ProgressFill,
                         ::testing::Values(FillCase{0, 0}, FillCase{1, 0.25f}, FillCase{2, 0.5f}, FillCase{3, 0.75f},
                                           FillCase{4, 1}, FillCase{5, 0.2f}, FillCase{6, 0.4f}, FillCase{8, 0.8f},
                                           FillCase{9, 1}, FillCase{10, 0}, FillCase{15, 0}));

// The two stored values differ on purpose: the label shows the stored number 40, while the event
// reports the position plus one, 2 + 1 = 3.
TEST_F(PlaySceneTest, LabelShowsTheStoredLevelNumberNotThePosition) {
  Prefs::SetInt("OneLineLevel", 2);
  Prefs::SetInt("OneLineLevelNumber", 40);
  LoadPlay();
  EXPECT_EQ(objs.levelText->text, "Level 40");
  EXPECT_EQ(WithEvent(Events(), "LevelProgression")[0]["params"]["LevelStart"], "Level 3");
}

// Position 20 equals the catalogue size and is therefore the first one past the end. Picks come
// from 14 to 19, and removing the hard entries 15 and 17 leaves 14, 16, 18 and 19; hard entries 4
// and 9 lie below the range anyway.
TEST_F(PlaySceneTest, PastTheCatalogueEveryLoadIsARandomOrdinaryLevelFromFourteenOn) {
  catalogueSize = 20;
  hardLevels = {4, 9, 15, 17};
  Prefs::SetInt("OneLineLevel", 20);
  Prefs::SetInt("OneLineLevelNumber", 33);
  Prefs::SetInt("FirstTimeTutorial", 1);
  std::set<int> seen;
  LoadPlay();
  for (int load = 0; load < 40; ++load) {
    int index = M()->levelIndex;
    EXPECT_GE(index, 14);
    EXPECT_LT(index, 20);
    EXPECT_EQ(hardLevels.count(index), 0u) << "hard level " << index << " picked past the end";
    EXPECT_EQ(FigureName(), "Figure " + std::to_string(index));
    EXPECT_EQ(objs.levelText->text, "Level 33");
    EXPECT_TRUE(objs.progressBar->activeSelf()) << "the remote flag is 1 by default";
    EXPECT_FLOAT_EQ(objs.fill->fillAmount, 0.5f) << "the fill is not computed past the end";
    seen.insert(index);
    M()->Replay();
    RunReload();
  }
  // Equality checks both directions: no other entry was picked, and each of the four turned up at
  // least once in the 40 loads.
  EXPECT_EQ(seen, (std::set<int>{14, 16, 18, 19}));
  // The event log spans all the loads of this test, so this rules out a start event from any of
  // them.
  EXPECT_TRUE(WithEvent(Events(), "LevelProgression").empty());
  EXPECT_TRUE(WithEvent(Events(), "progression").empty());
}

TEST_F(PlaySceneTest, PastTheCatalogueTheProgressBarHidesWhenTheRemoteFlagIsOff) {
  FirebaseManager::Lvlprogress = 0;
  // The default catalogue has 16 entries at positions 0 to 15, so 16 is already past its end.
  Prefs::SetInt("OneLineLevel", 16);
  LoadPlay();
  EXPECT_FALSE(objs.progressBar->activeSelf());
}

struct FlagCase {
  int64_t flag;
  bool shown;
};

class ProgressFlag : public PlaySceneTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ProgressFlag, OnlyOneSwitchesTheBarOnAndOtherValuesLeaveItAsAuthored) {
  FirebaseManager::Lvlprogress = GetParam().flag;
  // The bar starts hidden, so a shown bar can only come from the load switching it on. Were it
  // visible from the start, flags 2 and -1 would look the same as flag 1.
  configure = [](OneLineManager& m) { m.progressionObject->SetActive(false); };
  LoadPlay();
  EXPECT_EQ(objs.progressBar->activeSelf(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ProgressFlag,
                         ::testing::Values(FlagCase{1, true}, FlagCase{0, false}, FlagCase{2, false},
                                           FlagCase{-1, false}));

// With 17 entries of which 15 and 16 are hard, 14 is the only ordinary pick from 14 on. That makes
// the answer after a hard pick fully predictable, while the answer after an ordinary one may be
// any of the three.
TEST_F(PlaySceneTest, CheckForHardLevelAcceptsAHardPickOnlyAfterAnOrdinaryOne) {
  catalogueSize = 17;
  hardLevels = {15, 16};
  LoadPlay();
  // The reference can be held for the whole test because nothing here reloads the scene and
  // replaces the manager.
  OneLineManager& m = *M();
  // A fresh manager starts as if the last pick was hard.
  m.hardLevelPlayed = true;
  // The flag is set again on each pass because an ordinary pick clears it. Repeating the call
  // keeps a lucky draw of 14 from hiding a hard pick that should have been rejected.
  for (int i = 0; i < 30; ++i) {
    m.hardLevelPlayed = true;
    EXPECT_EQ(m.CheckForHardLevel(), 14);
    EXPECT_FALSE(m.hardLevelPlayed);
  }
  // After an ordinary pick, a hard one is accepted once, and then never twice in a row.
  bool sawHard = false;
  // The loop above ended on 14 with the flag cleared, so the very next pick is allowed to be hard.
  int previous = 14;
  for (int i = 0; i < 200; ++i) {
    int a = m.CheckForHardLevel();
    // The pick is both returned and stored as the manager's current position.
    EXPECT_EQ(m.levelIndex, a);
    bool hard = a >= 15;
    if (hard) {
      sawHard = true;
      EXPECT_EQ(previous, 14) << "two hard picks in a row";
      EXPECT_TRUE(m.hardLevelPlayed);
    }
    previous = a;
  }
  EXPECT_TRUE(sawHard);
}

// Both positions from 14 on are hard, so no pick is possible. The manager has to give up with
// position -1, no level and a logged message, not search forever. As no level will appear, the
// test runs a fixed 0.2 s, well beyond the 0.05 s start delay.
TEST_F(PlaySceneTest, CheckForHardLevelNamesACatalogueWithNothingToPlayPastItsEnd) {
  catalogueSize = 16;
  hardLevels = {14, 15};
  Prefs::SetInt("OneLineLevel", 16);
  app->LoadSceneImmediately(1);
  RunFor(0.2);
  ASSERT_TRUE(M());
  EXPECT_FALSE(M()->level);
  EXPECT_EQ(M()->levelIndex, -1);
  EXPECT_TRUE(engine::Debug::Contains(
      "level catalogue of 16 entries has no ordinary level from position 14 on to play past its end"));
}

// ---- the remote order

struct OrderCase {
  const char* name;
  std::optional<std::string> levelsText;  // none: no remote-configuration component
  int stored;
  int expectedFigure;
};

class RemoteOrder : public PlaySceneTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RemoteOrder, AppliedOnlyWhenItsLengthMatchesTheCatalogue) {
  const auto& c = GetParam();
  if (c.levelsText) {
    // The component has to exist and hold its text before LoadPlay, since the order is applied
    // while the level loads.
    auto* go = app->CreateGameObject("FirebaseManager");
    auto* fm = go->AddComponent<FirebaseManager>();
    // Each text in the table has to be taken without an error, even those whose order is not used.
    // The refusal therefore shows only in which figure loads.
    ASSERT_TRUE(fm->takeStrFun(*c.levelsText).ok());
  }
  Prefs::SetInt("OneLineLevel", c.stored);
  LoadPlay();
  // A remote order changes which entry sits at a position; the player's stored position stays as
  // it was.
  EXPECT_EQ(M()->levelIndex, c.stored);
  EXPECT_EQ(FigureName(), "Figure " + std::to_string(c.expectedFigure));
  // The level colour follows the reordered entry too.
  EXPECT_FLOAT_EQ(objs.drawPart->startColor.r, float(c.expectedFigure) / 16);
}

// Position p holds entry 15 - p, so position 3 gives Figure 12 and position 0 gives Figure 15.
static std::string Reversed16() {
  std::vector<int> v;
  for (int i = 15; i >= 0; --i) v.push_back(i);
  return Json{{"Levels", v}}.dump();
}

// An unused order leaves each position with its own figure. For [2,0,1], position 0 would give
// Figure 2 if applied, but Figure 0 is expected. Entry 5 listed twice is accepted, so position 1
// gives Figure 5; entry 1 listed three times is refused, so position 15 gives Figure 15 and not
// Figure 1. The number 16 is one past the last entry.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoteOrder,
    ::testing::Values(OrderCase{"NoRemoteComponent", std::nullopt, 3, 3},
                      OrderCase{"ReversedIsApplied", Reversed16(), 3, 12},
                      OrderCase{"ReversedAtZero", Reversed16(), 0, 15},
                      // A repeat plays a level twice and leaves another out.
                      OrderCase{"ARepeatIsAllowed", R"({"Levels":[5,5,2,3,4,0,6,7,8,9,10,11,12,13,14,15]})", 1, 5},
                      // One figure listed again and again would make the game that figure: refused whole.
                      OrderCase{"OneFigureListedManyTimesIsRefused", R"({"Levels":[5,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5]})",
                                0, 0},
                      OrderCase{"ThreeTimesIsRefused", R"({"Levels":[0,1,2,3,4,5,6,7,8,9,10,11,12,1,14,1]})", 15, 15},

                      OrderCase{"ThreeNumbersAreIgnored", R"({"Levels":[2,0,1]})", 0, 0},
                      OrderCase{"EmptyListIsIgnored", R"({"Levels":[]})", 1, 1},
                      OrderCase{"AbsentListIsIgnored", R"({})", 1, 1}, OrderCase{"EmptyTextLeavesNoRecord", "", 2, 2},
                      OrderCase{"OutOfRangeIsIgnored", R"({"Levels":[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,16]})", 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// 2^64 - 1 would wrap to -1 on the way to an index; it is an error, never read as position -1.
TEST(LevelOrderRecord, NumbersOutsideThirtyTwoBitsAreErrors) {
  // The last two texts sit just outside the 32-bit range of -2147483648 to 2147483647. In the
  // first, a valid 0 precedes the bad number, and the record still fails as a whole.
  for (const char* text : {R"({"Levels":[0,18446744073709551615]})", R"({"Levels":[9223372036854775808]})",
                           R"({"Levels":[2147483648]})", R"({"Levels":[-2147483649]})"}) {
    auto record = engine::FromJson<LevelData>(text, "remote value \"levels\"");
    ASSERT_FALSE(record) << text;
    EXPECT_NE(record.error().find("is out of range"), std::string::npos) << record.error();
  }
}

TEST_F(PlaySceneTest, AnOrderArrivingAfterTheFirstLoadAppliesFromTheNextLoad) {
  auto* go = app->CreateGameObject("FirebaseManager");
  // This pointer is used again after LoadPlay, so the test depends on the component outliving the
  // scene load.
  auto* fm = go->AddComponent<FirebaseManager>();
  Prefs::SetInt("OneLineLevel", 1);
  LoadPlay();
  EXPECT_EQ(FigureName(), "Figure 1");
  ASSERT_TRUE(fm->takeStrFun(Reversed16()).ok());
  M()->Replay();
  RunReload();
  EXPECT_EQ(M()->levelIndex, 1);
  EXPECT_EQ(FigureName(), "Figure 14");
  // Each load reads the authored catalogue afresh: a second reload does not reorder twice.
  M()->Replay();
  RunReload();
  // Reversing an already reversed order would bring back Figure 1 here.
  EXPECT_EQ(FigureName(), "Figure 14");
}

// ---- first-run tutorial

TEST_F(PlaySceneTest, HowToPlayOnlyOnTheFirstStart) {
  LoadPlay();
  EXPECT_TRUE(objs.howToPlayPanel->activeSelf());
  M()->HowToPlayState(false);
  M()->Replay();
  RunReload();
  // The first load stored FirstTimeTutorial, and the reload finds it and leaves the panel closed.
  EXPECT_FALSE(objs.howToPlayPanel->activeSelf());
  EXPECT_EQ(Prefs::GetInt("FirstTimeTutorial"), 1);
  EXPECT_TRUE(M()->IsPlayable());
}

TEST_F(PlaySceneTest, AnyOpenPanelOfTheListBlocksPlay) {
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  EXPECT_TRUE(M()->IsPlayable());
  // Each panel is opened alone and closed again, so a failure names the one panel responsible.
  for (auto& panel : {objs.settingPanel, objs.howToPlayPanel, objs.completePanel, objs.timeoutPanel}) {
    panel->SetActive(true);
    EXPECT_FALSE(M()->IsPlayable()) << panel->name;
    panel->SetActive(false);
    EXPECT_TRUE(M()->IsPlayable()) << panel->name;
  }
  // A panel hidden with its parent counts as hidden.
  objs.settingPanel->SetActive(true);
  // The panel's own switch was just turned on and only its parent goes off, so the check has to
  // take the parent into account.
  objs.settingPanel->transform()->parent()->gameObject()->SetActive(false);
  EXPECT_TRUE(M()->IsPlayable());
}

// ---- music and the sound player

TEST_F(PlaySceneTest, OrdinaryLevelStartsTheLevelSoundAndMusicAtOnce) {
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  // The log lines serve as call counters. Count matches a whole message: the shorter text is
  // counted once here although the longer one, which contains it, was logged too.
  EXPECT_EQ(engine::Debug::Count("Chalya Sound manager"), 1);
  EXPECT_EQ(engine::Debug::Count("Chalya Sound"), 1);
  auto* audio = OneLineAudio::inst.get();
  ASSERT_TRUE(audio);
  EXPECT_TRUE(audio->musicSource->isPlaying());
  EXPECT_EQ(audio->musicSource->clip->name, "bgm");
  EXPECT_FALSE(objs.hardLevelAnimation->activeSelf());
}

TEST_F(PlaySceneTest, HardLevelShowsItsIntroAndStartsOnlyTheMusicThreeSecondsLater) {
  Prefs::SetInt("OneLineLevel", 4);
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  EXPECT_TRUE(objs.hardLevelAnimation->activeSelf());
  auto* audio = OneLineAudio::inst.get();
  ASSERT_TRUE(audio);
  EXPECT_FALSE(audio->musicSource->isPlaying());
  EXPECT_TRUE(M()->IsInvoking("PlayBGM"));
  double loadedAt = app->time();
  // Stepping frame by frame catches music that starts too early. The 0.1 s run afterwards carries
  // the clock from about 2.95 s to 3.05 s, across the three-second mark.
  while (app->time() < loadedAt + 2.95) {
    Step();
    EXPECT_EQ(engine::Debug::Count("Chalya Sound manager"), 0);
  }
  RunFor(0.1);
  EXPECT_EQ(engine::Debug::Count("Chalya Sound manager"), 1);
  EXPECT_TRUE(audio->musicSource->isPlaying());
  // The level-start sound is the one from the sound player's repair only, not from PlayBGM.
  EXPECT_EQ(engine::Debug::Count("Chalya Sound"), 0);
}

TEST_F(PlaySceneTest, AReloadRepairsTheSoundPlayerReferenceAfterATenthOfASecond) {
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  // A Ref turns false once its object is gone, so the later check on it proves that the same
  // player survived the reload.
  engine::Ref<OneLineAudio> live = OneLineAudio::inst;
  ASSERT_TRUE(live);
  EXPECT_FALSE(engine::Debug::Contains("Audio Source Assign")) << "the first load's player is the live one";
  M()->Replay();
  ASSERT_TRUE(app->sceneLoadPending());
  // Replay only requests the load. This one frame brings in the new scene, while the repair a
  // tenth of a second later has not run yet.
  Step();
  ASSERT_TRUE(M());
  EXPECT_FALSE(M()->sounds == live) << "the scene's own copy, not yet the live player";
  RunFor(0.12);
  ASSERT_TRUE(live);
  EXPECT_TRUE(M()->sounds == live);
  EXPECT_EQ(engine::Debug::Count("Audio Source Assign"), 1);
  EXPECT_TRUE(OneLineAudio::inst == live);
}

TEST_F(PlaySceneTest, WithoutASoundPlayerTheLevelStillLoadsAndPlays) {
  withSoundPlayer = false;
  LoadPlay();
  EXPECT_EQ(FigureName(), "Figure 0");
  // Gives the delayed repair time to run; it logs its attempt but finds no player to assign.
  RunFor(0.2);
  EXPECT_TRUE(engine::Debug::Contains("Audio Source Assign"));
  EXPECT_FALSE(M()->sounds);
}

TEST_F(PlaySceneTest, ASecondManagerRemovesItsOwnObject) {
  LoadPlay();
  engine::Ref<OneLineManager> first = OneLineManager::inst;
  auto* go = app->CreateGameObject("Duplicate");
  // Held as a Ref and not as a raw pointer, because the manager is removed during the next frame
  // and has to be tested afterwards.
  engine::Ref<OneLineManager> secondRef(go->AddComponent<OneLineManager>());
  Step();
  EXPECT_TRUE(first);
  EXPECT_TRUE(OneLineManager::inst == first);
  EXPECT_FALSE(secondRef);
}
