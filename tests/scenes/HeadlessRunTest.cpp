/*
 * Calls RunHeadless with a script and checks its exit code and what it leaves behind: the state
 * JSON, the screenshots and the log. Run and RunText direct the files into the harness's temporary
 * data directory, State reads the JSON back, and a Watcher is a component that can ask to quit or
 * note pauses. A watcher has to be added before the run, and the state read after it.
 */
#include "app/headless/HeadlessRun.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GameHarness.hpp"
#include "engine/Application.hpp"

namespace {

namespace fs = std::filesystem;

// A long-lived object of the test's own: it hears pauses, and asks the game to quit in a given frame.
class Watcher : public engine::Component {
 public:
  void Update() override {
    if (app()->frameCount() == quitInFrame) engine::Application::Quit(exitCode);
  }
  void OnPause(bool paused) override {
    heard.push_back(std::string(paused ? "paused" : "resumed") + " @" + std::to_string(app()->frameCount()));
  }
  // No frame has this number, so a watcher left as it is does not ask to quit.
  long long quitInFrame = -1;
  int exitCode = 0;
  std::vector<std::string> heard;
};

// The headless front end as main runs it, on the real game in a temporary folder, with the
// recording platform installed.
class HeadlessRunTest : public ::testing::Test {
 protected:
  // With scene -1 the harness loads no scene, so the run itself starts in the scene given in its
  // options.
  HeadlessRunTest() : game(-1) {}

  int Run(const fs::path& script, int scene = 1) {
    oneline::Options o;
    o.headless = true;
    o.script = script;
    o.scene = scene;
    o.state = game.dataDir() / "state.json";
    o.screenshotDir = game.dataDir() / "shots";
    return oneline::RunHeadless(o, game.host, recorder);
  }
  int RunText(const std::string& json, int scene = 1) {
    fs::path script = game.dataDir() / "script.json";
    // The unnamed stream closes at the end of this statement, so the script is written out before
    // Run hands its path on.
    std::ofstream(script) << json;
    return Run(script, scene);
  }
  // A state file that cannot be read fails the test and yields a null value, so the caller still
  // gets something to compare.
  engine::Json State() {
    auto json = engine::ReadJsonFile(game.dataDir() / "state.json");
    EXPECT_TRUE(json.ok()) << json.error();
    return json ? *json : engine::Json();
  }
  Watcher* AddWatcher() {
    engine::GameObject* go = game.app.CreateGameObject("watcher");
    // The object is made before the run loads its first scene and has to outlast that load and
    // later ones.
    game.app.KeepAcrossSceneLoads(go);
    return go->AddComponent<Watcher>();
  }

  // The order of these members matters: they are built top to bottom and destroyed bottom to top,
  // so the platform is installed before the game is made and removed only after it is gone, and
  // the recorder outlives the installation that refers to it.
  oneline::platform::RecordingPlatform recorder;
  engine::ScopedPlatform installed{recorder};
  GameHarness game;
};

TEST_F(HeadlessRunTest, TheStateAfterContinueDescribesTheNextLevelSettled) {
  // The example, ended right at its last press of ContinueButton.
  auto example = engine::ReadJsonFile(fs::path(ONELINE_SOURCE_DIR) / "docs" / "examples" / "first-level.json");
  ASSERT_TRUE(example.ok()) << example.error();
  // Drops the steps after the last press, so that the script stops with the next level only just
  // asked for.
  engine::Json script = *example;
  while (!script.empty() && !script.back().contains("press")) script.erase(script.size() - 1);
  ASSERT_EQ(script.back()["press"], "ContinueButton");
  ASSERT_EQ(RunText(script.dump()), 0);
  engine::Json s = State();
  EXPECT_EQ(s["prefs"]["OneLineLevel"], 1) << "the store holds the next level";
  EXPECT_EQ(s["levelIndex"], 1);
  EXPECT_EQ(s["levelText"], "Level 2");
  ASSERT_TRUE(s["figure"].is_object()) << "the next figure is in place";
  EXPECT_EQ(s["figure"]["traced"], engine::Json::array());
  EXPECT_TRUE(fs::exists(game.dataDir() / "shots" / "complete.png"));
}

TEST_F(HeadlessRunTest, AStateRightAfterTheLoadAskedForIsTakenOnceTheLoadIsOver) {
  // The splash loads the play scene at 6 s: stop in that very frame.
  ASSERT_EQ(RunText(R"([{"frames": 360}])", 0), 0);
  engine::Json s = State();
  EXPECT_EQ(s["scene"], 1);
  EXPECT_EQ(s["levelText"], "Level 1");
  EXPECT_TRUE(s["figure"].is_object());
  EXPECT_GT(s["frames"].get<long long>(), 360) << "frames ran to settle";
}

// Controls and corners in pixels of the screenshot, y down: what a picture of the same frame shows.
TEST_F(HeadlessRunTest, TheStateListsTheControlsAndTheCornersInScreenshotPixels) {
  ASSERT_EQ(RunText(R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"wait": 0.5}, {"key": "Escape"},
                        {"wait": 0.5}])"),
            0);
  engine::Json s = State();
  // An unknown name gives a null value, which the is_object check below turns into a failure.
  auto find = [&](const std::string& name) {
    for (const engine::Json& c : s["ui"])
      if (c["name"] == name) return c;
    return engine::Json();
  };
  const engine::Json settingsButton = find("SettingsButton"), close = find("SettingsCloseButton");
  ASSERT_TRUE(settingsButton.is_object() && close.is_object()) << s["ui"].dump();
  // A rect holds its top edge at index 1 and its bottom at 3. The picture is 960 high, so the
  // limits below are 240 for the bottom of the settings button and 480 for the top of the close
  // button.
  const engine::Json& top = settingsButton["rect"];
  EXPECT_LT(top[1].get<float>(), top[3].get<float>()) << "top above bottom";
  EXPECT_LT(top[3].get<float>(), 960 / 4) << "the settings button sits at the top of the picture";
  EXPECT_GT(close["rect"][1].get<float>(), 960 / 2) << "the close button in the lower half";
  EXPECT_FALSE(settingsButton["reachable"].get<bool>()) << "under the settings panel Escape opened";
  EXPECT_TRUE(close["reachable"].get<bool>());
  const engine::Json& corners = s["figure"]["screenCorners"];
  ASSERT_GT(corners.size(), 2u);
  for (const engine::Json& c : corners) {
    EXPECT_GT(c[0].get<float>(), 0);
    EXPECT_LT(c[0].get<float>(), 540);
    EXPECT_GT(c[1].get<float>(), top[3].get<float>()) << "below the top bar";
    EXPECT_LT(c[1].get<float>(), 960);
  }
}

TEST_F(HeadlessRunTest, AddressesAreRecordedNeverOpened) {
  ASSERT_EQ(RunText(R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"press": "SettingsButton"},
                        {"press": "PrivacyButton"}, {"press": "PrivacyButton"}])"),
            0);
  const std::string& url = game.game->settings().privacyPolicyUrl;
  EXPECT_EQ(State()["openedUrls"], (engine::Json{url, url}));
  EXPECT_TRUE(engine::Debug::Contains("headless: would open " + url));
}

TEST_F(HeadlessRunTest, NoAddressGivesAnEmptyList) {
  ASSERT_EQ(RunText(R"([{"frames": 1}])"), 0);
  EXPECT_EQ(State()["openedUrls"], engine::Json::array());
}

TEST_F(HeadlessRunTest, AQuitFromTheGameStopsTheScriptWithItsExitCodeAndTheStateWritten) {
  Watcher* w = AddWatcher();
  w->quitInFrame = 30;
  w->exitCode = 4;
  // Ten seconds would be 600 frames, and the press would end in an error of its own, so exit code
  // 4 together with 30 frames shows that neither step was played out.
  EXPECT_EQ(RunText(R"([{"wait": 10}, {"press": "NoSuchObject"}])"), 4) << "the steps after the quit never run";
  engine::Json s = State();
  EXPECT_EQ(s["frames"], 30);
  EXPECT_TRUE(engine::Debug::Contains("headless run ended by the game after 30 frames"));
  EXPECT_TRUE(game.host.running()) << "nothing left for a later run";
}

TEST_F(HeadlessRunTest, PauseStepsReachListeningComponentsOncePerChange) {
  Watcher* w = AddWatcher();
  ASSERT_EQ(RunText(R"([{"frames": 2}, {"pause": true}, {"frames": 1}, {"pause": true}, {"pause": false},
                        {"frames": 1}])"),
            0);
  // Two frames run and the pause lands at count 2; one more frame runs while paused, the second
  // pause changes nothing, and the resume lands at 3.
  EXPECT_EQ(w->heard, (std::vector<std::string>{"paused @2", "resumed @3"}));
  engine::Json log = State()["log"];
  EXPECT_NE(std::find(log.begin(), log.end(), "application paused"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "application resumed"), log.end());
}

}  // namespace
