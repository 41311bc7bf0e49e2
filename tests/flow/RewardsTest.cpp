/*
 * Checks what the hint and skip rewards report, store and load. Loaded puts the player at a given
 * position and marks the end of the event log, and NewEvents returns what was sent after that
 * mark, so whole lists can be compared without the start-up events. The mark stays put during a
 * reload, so the next level's start events follow the reward's own in the same list.
 */
#include <gtest/gtest.h>

#include <set>

#include "FlowTestSupport.hpp"
#include "flow/Preferences.hpp"

using namespace game;

using namespace flowtest;
using engine::Json;
using engine::Prefs;

namespace {

class Rewards : public PlaySceneTest {
 protected:
  // Takes the position counted from 0 and the displayed number separately. The extra 0.2 s lets
  // delayed start-up work finish before the mark is taken.
  void Loaded(int stored, int number) {
    Prefs::SetInt("OneLineLevel", stored);
    Prefs::SetInt("OneLineLevelNumber", number);
    Prefs::SetInt("FirstTimeTutorial", 1);
    LoadPlay();
    RunFor(0.2);
    mark = Events().size();
  }
  // Depends on the log only growing after Loaded; a shorter log would put the start beyond the
  // end.
  std::vector<Json> NewEvents() const {
    auto all = Events();
    return {all.begin() + long(mark), all.end()};
  }
  static Json AM(const char* event, const char* param, int level) {
    return {{"sdk", "app_metrics"}, {"event", event}, {"params", {{param, "Level " + std::to_string(level)}}}};
  }
  static Json Progression(const char* status, int level) {
    return {{"sdk", "game_analytics"},
            {"event", "progression"},
            {"params", {{"status", status}, {"progression01", "Level " + std::to_string(level)}}}};
  }
  static Json Design(const std::string& id) {
    return {{"sdk", "game_analytics"}, {"event", "design"}, {"params", {{"eventId", id}}}};
  }
  size_t mark = 0;
};

}  // namespace

TEST_F(Rewards, WithoutAnAdClientHintAndSkipDoNothing) {
  Loaded(3, 4);
  auto prefs = Prefs::Store().Entries();
  M()->CallHint();
  M()->CallSkip();
  // A few frames give any deferred reward or load the chance to show itself.
  Step(5);
  EXPECT_TRUE(NewEvents().empty());
  EXPECT_EQ(Prefs::Store().Entries(), prefs);
  EXPECT_FALSE(app->sceneLoadPending());
}

TEST_F(Rewards, HintRewardShowsTheHintClicksAndReportsTheHint) {
  Loaded(3, 4);
  auto* audio = OneLineAudio::inst.get();
  // Drops sounds played during loading, so the two counted below come from the two hints.
  audio->soundSource->ClearOneShots();
  M()->HintReward();
  M()->HintReward();  // a hint already showing: another event
  EXPECT_EQ(NewEvents(), (std::vector<Json>{AM("LevelReward", "LevelHint", 4), Design("LevelReward:LevelHint:4"),
                                            AM("LevelReward", "LevelHint", 4), Design("LevelReward:LevelHint:4")}));
  ASSERT_EQ(audio->soundSource->oneShots().size(), 2u);
  EXPECT_EQ(audio->soundSource->oneShots()[0].clip, "click");
  EXPECT_EQ(Preferences::Level(), 3) << "a hint changes no progress";
}

TEST_F(Rewards, SkipInsideTheCatalogueReportsCompletionThenSkipAndLoadsTheNextLevel) {
  Loaded(6, 7);
  M()->SkipReward();
  // The order matters: completion is reported to both services before the skip. Position 6 is
  // reported as level 7.
  EXPECT_EQ(NewEvents(), (std::vector<Json>{AM("LevelProgression", "LevelComplete", 7), Progression("Complete", 7),
                                            AM("LevelReward", "LevelSkip", 7), Design("LevelReward:LevelSkip:7")}));
  EXPECT_EQ(Preferences::Level(), 7);
  EXPECT_EQ(Preferences::LevelNumber(), 8);
  EXPECT_EQ(Prefs::GetInt("lvlprogress"), 1);
  RunReload();
  EXPECT_EQ(FigureName(), "Figure 7");
  EXPECT_EQ(objs.levelText->text, "Level 8");
  auto after = NewEvents();
  ASSERT_EQ(after.size(), 6u);
  EXPECT_EQ(after[4], AM("LevelProgression", "LevelStart", 8));
  EXPECT_EQ(after[5], Progression("Start", 8));
}

TEST_F(Rewards, SkipPastTheCatalogueSendsOnlyTheSkipAndLoadsAnotherOrdinaryLevel) {
  // Hard entries among the ones a pick past the catalogue draws from (14 to 19).
  catalogueSize = 20;
  hardLevels = {4, 9, 15, 17};
  Loaded(20, 30);
  int picked = M()->levelIndex;
  ASSERT_GE(picked, 14);
  M()->SkipReward();
  // Events name the picked entry plus one, not the displayed number 30, and no completion is sent.
  EXPECT_EQ(NewEvents(), (std::vector<Json>{AM("LevelReward", "LevelSkip", picked + 1),
                                            Design("LevelReward:LevelSkip:" + std::to_string(picked + 1))}));
  // The position stays at 20, which keeps the player past the end, while the displayed number goes
  // on counting.
  EXPECT_EQ(Preferences::Level(), 20);
  EXPECT_EQ(Preferences::LevelNumber(), 31);
  EXPECT_EQ(Prefs::GetInt("lvlprogress"), 1);
  // Every skip loads a fresh pick, always an ordinary one, and not always the same.
  std::set<int> picks;
  for (int i = 0; i < 12; ++i) {
    // Refers to the manager about to be replaced; it turns false only if the scene really was
    // loaded again.
    engine::Ref<OneLineManager> before(M());
    RunReload();
    ASSERT_FALSE(before) << "another load";
    const int index = M()->levelIndex;
    EXPECT_GE(index, 14);
    EXPECT_LT(index, 20);
    EXPECT_EQ(hardLevels.count(index), 0u) << "entry " << index << " is hard";
    // The skip before the loop raised 30 to 31, and each pass ends with another skip, so pass 2
    // shows 33.
    EXPECT_EQ(objs.levelText->text, "Level " + std::to_string(31 + i));
    picks.insert(index);
    M()->SkipReward();
  }
  EXPECT_GT(picks.size(), 1u) << "drawn anew on every load";
}

TEST_F(Rewards, HintPastTheCatalogueReportsThePickedEntry) {
  // Position 16 is just past the default 16 entries, so the manager's own pick has to be read
  // back.
  Loaded(16, 30);
  int picked = M()->levelIndex;
  M()->HintReward();
  EXPECT_EQ(NewEvents(), (std::vector<Json>{AM("LevelReward", "LevelHint", picked + 1),
                                            Design("LevelReward:LevelHint:" + std::to_string(picked + 1))}));
}

TEST_F(Rewards, WithoutTheAppMetricsReporterTheGameEventsEventsStillArrive) {
  // Has to be set before Loaded builds the scene.
  withAnalytics = false;
  Loaded(2, 3);
  M()->SkipReward();
  EXPECT_EQ(NewEvents(), (std::vector<Json>{Progression("Complete", 3), Design("LevelReward:LevelSkip:3")}));
}
