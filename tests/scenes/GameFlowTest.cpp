/*
 * Plays the game through scripted presses and strokes and checks the flow around the board: the
 * splash, the tutorial panel, completing and failing a level, the settings, and what a second game
 * in one process starts with. The tests run JSON steps through a harness with a fresh data
 * directory, then read the outcome from the captured state, the prefs or the event file. The app
 * keeps running between the runs of one harness, so later steps build on earlier ones.
 */
#include <fstream>

#include "board/OneLineLevel.hpp"
#include "engine/Application.hpp"
#include "engine/DataDirectoryLock.hpp"
#include "engine/Random.hpp"
#include "flow/OneLineManager.hpp"
#include "sdk/consent/ConsentService.hpp"
#include "sdk/review/ReviewManager.hpp"
#include "sdk/vibration/Vibrator.hpp"
#include "tests/scenes/GameHarness.hpp"

using namespace game;

namespace {

// The spline is used when the hint has no points. The level must have a hint, which is read here
// without a check. With lift false the step asks for the stroke to end with the pointer still
// down.
std::string HintStroke(const LevelFile& level, bool lift = true) {
  engine::Json pts = engine::Json::array();
  const auto& route = level.hint->points.empty() ? level.hint->spline : level.hint->points;
  for (auto p : route) pts.push_back({p.x, p.y});
  return engine::Json{{"stroke", pts}, {"spacing", 0.1}, {"lift", lift}}.dump();
}

// Returns the lines as text, for substring searches. A line that does not parse fails the test and
// is left out; a missing file gives an empty list.
std::vector<std::string> Events(const std::filesystem::path& dataDir) {
  std::vector<std::string> out;
  std::ifstream in(dataDir / "events.jsonl");
  for (std::string line; std::getline(in, line);) {
    auto j = engine::ParseJson(line, "events.jsonl");
    EXPECT_TRUE(j.ok()) << line;
    if (j) out.push_back(line);
  }
  return out;
}

TEST(GameFlow, SplashLoadsThePlaySceneAtSixSeconds) {
  GameHarness h(0);
  ASSERT_TRUE(h.game);
  // At 60 frames a second the load is due around frame 360: the first wait stops near frame 354,
  // the second near 366.
  EXPECT_EQ(h.Run(R"([{"wait": 5.9}])"), "");
  EXPECT_EQ(h.app.activeSceneIndex(), 0);
  EXPECT_EQ(h.Run(R"([{"wait": 0.2}])"), "");
  EXPECT_EQ(h.app.activeSceneIndex(), 1);
  EXPECT_TRUE(h.Active("LevelText"));
}

TEST(GameFlow, FreshInstallShowsHowToPlayOnceAndLevelOne) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  EXPECT_EQ(h.Run(R"([{"wait": 0.2}])"), "");
  auto s = h.State();
  EXPECT_EQ(s["levelText"], "Level 1");
  EXPECT_EQ(s["levelIndex"], 0);
  EXPECT_TRUE(h.Active("HowToPlayPanel"));
  // The flag is already stored while the panel is still open, and the replay below comes up
  // without the panel.
  EXPECT_EQ(h.Pref("FirstTimeTutorial"), 1);
  EXPECT_EQ(h.Run(R"([{"press": "HowToPlayCloseButton"}, {"press": "ReplayButton"}, {"wait": 0.3}])"), "");
  EXPECT_EQ(h.app.activeSceneIndex(), 1);
  EXPECT_FALSE(h.Active("HowToPlayPanel"));
}

TEST(GameFlow, TracingTheHintRouteCompletesAndContinueAdvances) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"wait": 0.1}])"), "");
  const LevelFile& first = *h.game->levels()[0].figure;
  ASSERT_TRUE(first.hint.has_value());
  ASSERT_EQ(h.Run("[" + HintStroke(first) + "]"), "");
  auto s = h.State();
  EXPECT_TRUE(s["figure"]["allCompleted"].get<bool>()) << s.dump();
  // The figure is complete as soon as the stroke ends, but the panel comes later, within the next
  // two seconds.
  EXPECT_FALSE(h.Active("CompletePanel"));
  ASSERT_EQ(h.Run(R"([{"wait": 2.0}])"), "");
  EXPECT_TRUE(h.Active("CompletePanel"));
  EXPECT_EQ(h.State()["vibrations"], engine::Json::array({200}));
  ASSERT_EQ(h.Run(R"([{"press": "ContinueButton"}, {"wait": 0.2}])"), "");
  EXPECT_EQ(h.Pref("OneLineLevel"), 1);
  EXPECT_EQ(h.Pref("OneLineLevelNumber"), 2);
  EXPECT_EQ(h.State()["levelText"], "Level 2");
  auto events = Events(h.dataDir());
  auto has = [&](const std::string& text) {
    return std::any_of(events.begin(), events.end(), [&](auto& l) { return l.find(text) != std::string::npos; });
  };
  // The search text has no space after the colon, so it matches only events written as compact
  // JSON.
  EXPECT_TRUE(has(R"("LevelStart":"Level 1")")) << engine::Json(events).dump();
  EXPECT_TRUE(has(R"("LevelComplete":"Level 1")")) << engine::Json(events).dump();
  EXPECT_TRUE(has(R"("LevelStart":"Level 2")")) << engine::Json(events).dump();
}

TEST(GameFlow, LiftingEarlyFailsWithAShortVibrationAndResets) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"wait": 0.1}])"), "");
  const LevelFile& first = *h.game->levels()[0].figure;
  const auto& route = first.hint->points.empty() ? first.hint->spline : first.hint->points;
  auto p0 = route[0], p1 = route[1];
  // From (0, 0) towards (2, 4) the stroke stops at (1, 2), halfway along the first edge, so no
  // edge is finished when it lifts.
  engine::Json stroke = {{"stroke", {{p0.x, p0.y}, {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}}}};
  ASSERT_EQ(h.Run("[" + stroke.dump() + R"(, {"wait": 0.3}])"), "");
  auto s = h.State();
  EXPECT_EQ(s["vibrations"], engine::Json::array({150}));
  EXPECT_FALSE(s["figure"]["allCompleted"].get<bool>());
  EXPECT_TRUE(s["figure"]["isUpdating"].get<bool>());
  EXPECT_EQ(s["figure"]["traced"], engine::Json::array());
}

TEST(GameFlow, SettingsSwitchesAreStoredAndThePanelBlocksPlay) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"press": "SettingsButton"}])"), "");
  EXPECT_TRUE(h.Active("SettingsPanel"));
  ASSERT_EQ(h.Run(R"([{"press": "MusicButton"}, {"press": "SoundButton"}])"), "");
  EXPECT_EQ(h.Pref("Music"), 0);
  EXPECT_EQ(h.Pref("Sound"), 0);

  // The whole solution, lifted at the end, while the panel is open: the board sees none of it.
  const std::string solution = "[" + HintStroke(*h.game->levels()[0].figure) + R"(, {"wait": 0.3}])";
  OneLineManager* m = OneLineManager::inst.get();
  ASSERT_TRUE(m && m->level);
  EXPECT_FALSE(m->IsPlayable());
  ASSERT_EQ(h.Run(solution), "");
  auto s = h.State();
  EXPECT_FALSE(s["figure"]["allCompleted"].get<bool>());
  EXPECT_EQ(s["figure"]["traced"], engine::Json::array());
  EXPECT_TRUE(s["figure"]["isUpdating"].get<bool>()) << "the lift did not fail an attempt";
  EXPECT_EQ(s["vibrations"], engine::Json::array());
  EXPECT_FALSE(m->level->setCorner);

  ASSERT_EQ(h.Run(R"([{"press": "MusicButton"}, {"press": "SettingsCloseButton"}])"), "");
  EXPECT_EQ(h.Pref("Music"), 1);
  EXPECT_FALSE(h.Active("SettingsPanel"));
  EXPECT_TRUE(m->IsPlayable());
  // The same stroke with the panel closed solves the figure.
  ASSERT_EQ(h.Run(solution), "");
  EXPECT_TRUE(h.State()["figure"]["allCompleted"].get<bool>());
}

TEST(GameFlow, PressingAMissingOrHiddenObjectIsAnError) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  // Run hands the runner's error back and does not fail the test itself, so the messages can be
  // checked. The two differ: one name finds no object, the other finds a hidden one.
  EXPECT_NE(h.Run(R"([{"press": "NoSuchThing"}])").find("no object named \"NoSuchThing\""), std::string::npos);
  EXPECT_NE(h.Run(R"([{"press": "ContinueButton"}])").find("not active"), std::string::npos);
}

}  // namespace

// The SDK stand-ins belong to the run: what one game left in them is gone for the next.
TEST(GameFlow, ASecondRunInTheSameProcessStartsWithCleanStandIns) {
  {
    GameHarness first(1);
    ASSERT_TRUE(first.game);
    sdk::Vibrator::GetSystemService().vibrate(200);
    sdk::ConsentService::SetFailure(sdk::ConsentService::Step::Load, true);
    sdk::ReviewManager::SetFailRequests(true);
    // Proves there is something to clear; otherwise the check on the second game could pass on a
    // recorder that never records.
    ASSERT_EQ(sdk::Vibrator::GetSystemService().durations().size(), 1u);
  }
  GameHarness second(1);
  ASSERT_TRUE(second.game);
  EXPECT_TRUE(sdk::Vibrator::GetSystemService().durations().empty());
  EXPECT_FALSE(sdk::ConsentService::fails(sdk::ConsentService::Step::Load));
  EXPECT_FALSE(sdk::ReviewManager::failRequests());
}

// The engine's services belong to the run too: the quality level, the random draws and the data
// directory's lock of one game are gone for the next.
TEST(GameFlow, ASecondRunInTheSameProcessStartsWithCleanEngineServices) {
  // The harness sets a seed before it calls this. With that seed kept, equal draws in both games
  // could come from the seed alone and would say nothing about leftover generator state.
  auto unseeded = [](oneline::GameConfig& c, const std::filesystem::path&) { c.seed.reset(); };
  auto draws = [] {
    std::vector<int> out;
    for (int i = 0; i < 3; ++i) out.push_back(engine::Random::Range(0, 1000000));
    return out;
  };
  std::vector<int> firstDraws;
  {
    GameHarness first(1, {}, unseeded);
    ASSERT_TRUE(first.game);
    ASSERT_EQ(first.Run(R"([{"frames": 2}])"), "");
    engine::Application::RaiseLowMemory();  // the play scene drops to the lowest quality
    ASSERT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    // Taken after the same two frames as in the second game, since draws made by the scene itself
    // would shift the sequence.
    firstDraws = draws();
    // Only the game goes here, not the harness, whose destructor deletes the directory the lock is
    // tried on.
    first.game.reset();
    EXPECT_TRUE(engine::DataDirectoryLock::Acquire(first.dataDir())) << "the ended run let its data directory go";
  }
  GameHarness second(1, {}, unseeded);
  ASSERT_TRUE(second.game);
  ASSERT_EQ(second.Run(R"([{"frames": 2}])"), "");
  // Levels count from 0, so the highest is the number of names less one: with three names, 2.
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), int(engine::QualitySettings::names().size()) - 1);
  EXPECT_EQ(draws(), firstDraws);
}
