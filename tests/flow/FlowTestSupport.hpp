#pragma once
// A small play scene built in code around the real game-flow components, a memory preference store
// and events.jsonl in a temporary data directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/OneLineLevel.hpp"
#include "engine/App.hpp"
#include "engine/Application.hpp"
#include "engine/Audio.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/Random.hpp"
#include "engine/Rendering.hpp"
#include "engine/RunState.hpp"
#include "engine/TextStore.hpp"
#include "engine/UI.hpp"
#include "flow/CameraShaker.hpp"
#include "flow/OneLineManager.hpp"
#include "flow/OneLineSplash.hpp"
#include "flow/R_Manager.hpp"
#include "flow/SettingsManager.hpp"
#include "presentation/OneLineAudio.hpp"
#include "sdk/EventLog.hpp"
#include "sdk/StandIns.hpp"
#include "sdk/app_metrics/AppMetrics.hpp"
#include "sdk/consent/ConsentService.hpp"
#include "sdk/game_analytics/GameEvents.hpp"
#include "sdk/remote_config/RemoteValues.hpp"
#include "sdk/remote_config/ServiceAnalytics.hpp"
#include "sdk/review/ReviewManager.hpp"
#include "sdk/vibration/Vibrator.hpp"
#include "services/AMAnalytics.hpp"
#include "services/Analytics.hpp"
#include "services/FirebaseManager.hpp"

using namespace game;

namespace flowtest {

// A float, while the app's clock is compared as a double, so sums of frames can miss round times
// by a tiny amount and checks need some slack.
inline constexpr float kFrame = 1 / 60.f;

// Clears everything that outlives one app: stores, SDK stand-ins, remote values.
class FreshProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetQuiet(true);
    engine::Debug::ClearRecord();
    runState = std::make_unique<engine::ScopedRunState>();
    // The counter separates tests within one process and the process id separates test programs
    // running side by side, so no two of them share an events file.
    static int counter = 0;
    dataDir = std::filesystem::temp_directory_path() /
              ("oneline-flow-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a run that was cut short may have left a directory of the same
    // name with old events in it.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::Application::SetDataPath(dataDir);
    // The store starts empty, so tests must write their preferences after SetUp and before the
    // scene that reads them is loaded.
    engine::Prefs::Use(std::make_unique<engine::MemoryPreferenceStore>());
    engine::DefaultValues::Use(std::make_unique<engine::MemoryTextStore>());
    standIns = std::make_unique<sdk::ScopedStandIns>();
    // These values are static and would otherwise carry over from a test that changed them, such
    // as one that sets AdLevel.
    FirebaseManager::ResetDefaults();
    // A fixed seed makes random choices, such as the levels past the catalogue, the same in each
    // run.
    engine::Random::InitState(7);
  }
  void TearDown() override {
    standIns.reset();
    runState.reset();
    // With an error code the removal does not throw, so a directory that cannot be deleted does
    // not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // Every line of events.jsonl, parsed.
  std::vector<engine::Json> Events() const {
    // The file is read afresh on each call, in the order written. If it does not exist yet the
    // result is empty, and a line that is not valid JSON makes the parse fail.
    std::vector<engine::Json> out;
    std::ifstream in(dataDir / "events.jsonl");
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) out.push_back(engine::Json::parse(line));
    return out;
  }
  // Returns the raw text, blank lines included, for checks on the exact form of a line that
  // parsing would hide.
  std::vector<std::string> EventLines() const {
    std::vector<std::string> out;
    std::ifstream in(dataDir / "events.jsonl");
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
  }

  std::filesystem::path dataDir;
  // The engine's and the SDK stand-ins' state of this test, as a run of the game would have them.
  std::unique_ptr<engine::ScopedRunState> runState;
  std::unique_ptr<sdk::ScopedStandIns> standIns;
};

// Builds one figure: a root named "Figure <i>" with its OneLineLevel.
inline engine::Prefab FigurePrefab(int i, float cameraSize = 10, float cameraSizeComp = 12) {
  // Captures by value because the prefab runs later, when a level is loaded, long after the
  // arguments of this call are gone.
  return [i, cameraSize, cameraSizeComp](engine::App& app) {
    engine::GameObject* root = app.CreateGameObject("Figure " + std::to_string(i));
    auto* level = root->AddComponent<OneLineLevel>();
    level->cameraSize = cameraSize;
    level->cameraSizeComp = cameraSizeComp;
    return root;
  };
}

// Handles into the scene built last. BuildPlay reassigns them on each load, and a handle to an
// object that went with its scene tests false instead of dangling.
struct SceneObjects {
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::GameObject> completePanel, settingPanel, howToPlayPanel, timeoutPanel, bottomBtns, tick, cross,
      APText, hardLevelAnimation, progressBar, uiPanel, hand, review, confetti, timer;
  engine::Ref<engine::Image> fill;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::ParticleSystem> drawPart;
  engine::Ref<SettingsManager> settings;
  engine::Ref<engine::Button> musicBtn, soundBtn, vibrateBtn;
};

// Play scene at build index 1, splash at 0, over a catalogue of `size` code-made figures.
class PlaySceneTest : public FreshProcess {
 protected:
  // Expected values in the tests rest on this: 15 is the last index, and 16 is the stored position
  // at which progress stops.
  int catalogueSize = 16;
  // Indices from zero, so the hard levels are "Figure 4" and "Figure 9", which the player sees as
  // levels 5 and 10.
  std::set<int> hardLevels{4, 9};
  // When false, the manager's sounds pointer stays null, for tests of a scene without a player.
  bool withSoundPlayer = true;
  bool withAnalytics = true;
  // It runs on every build, reloads included, so a change made here also holds for the next scene.
  std::function<void(OneLineManager&)> configure;  // runs after the scene's own set-up
  SceneObjects objs;

  void SetUp() override {
    FreshProcess::SetUp();
    app = std::make_unique<engine::App>();
    app->RegisterScene(0, "Splash",
                       [](engine::App& a) { a.CreateGameObject("OneLineSplash")->AddComponent<OneLineSplash>(); });
    // The lambda keeps this fixture's pointer and is called at each load, so the app must not
    // outlive the fixture.
    app->RegisterScene(1, "Play", [this](engine::App& a) { BuildPlay(a); });
  }
  void TearDown() override {
    app.reset();
    FreshProcess::TearDown();
  }

  static engine::AudioClipRef Clip(const std::string& name, float length = 0.5f) {
    return std::make_shared<engine::AudioClip>(engine::AudioClip{name, length, ""});
  }

  // Panels start hidden; a caller that wants one visible from the beginning, as with the tick, has
  // to switch it on.
  engine::GameObject* Panel(engine::App& a, const char* name, engine::GameObject* parent = nullptr) {
    auto* go = a.CreateGameObject(name, parent);
    go->AddComponent<engine::RectTransform>();
    go->SetActive(false);
    return go;
  }

  engine::Button* Switch(engine::App& a, const char* name, engine::GameObject* parent) {
    auto* go = a.CreateGameObject(name, parent);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::Image>();
    return go->AddComponent<engine::Button>();
  }

  // Works in three stages: create the objects, wire them into the manager, then publish them in
  // objs. A new scene object usually needs a line in each stage, or tests cannot reach it.
  void BuildPlay(engine::App& a) {
    auto* camGo = a.CreateGameObject("Main Camera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    // Equal to the default cameraSize of FigurePrefab, so the completion zoom starts and ends at
    // the same value.
    cam->orthographicSize = 10;
    auto* shaker = camGo->AddComponent<CameraShaker>();
    objs.camera = cam;

    if (withAnalytics) {
      a.CreateGameObject("AMAnalytics")->AddComponent<AMAnalytics>();
      a.CreateGameObject("Analytics")->AddComponent<Analytics>();
    }

    auto* mgo = a.CreateGameObject("OneLineManager");
    auto* m = mgo->AddComponent<OneLineManager>();

    OneLineAudio* audio = nullptr;
    if (withSoundPlayer) {
      auto* ago = a.CreateGameObject("OneLineAudio");
      audio = ago->AddComponent<OneLineAudio>();
      audio->musicSource = ago->AddComponent<engine::AudioSource>();
      audio->soundSource = ago->AddComponent<engine::AudioSource>();
      audio->TimerSource = ago->AddComponent<engine::AudioSource>();
      audio->lvlStart = ago->AddComponent<engine::AudioSource>();
      // Tests compare clip names as text, so a name must keep its exact spelling, "conffetiComp"
      // included.
      audio->bgm = {Clip("bgm", 60)};
      audio->click = Clip("click", 0.1f);
      audio->win = Clip("win", 1);
      audio->conffetiComp = Clip("conffetiComp", 1);
      audio->startLevel = Clip("startLevel", 0.5f);
      audio->failTimer = Clip("failTimer", 1);
    }

    auto* canvas = a.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Holds the play interface. The complete panel, tick and praise hang on the canvas instead,
    // because the completion sequence hides this panel while they still have to be seen.
    auto* ui = a.CreateGameObject("UiPanel", canvas);
    ui->AddComponent<engine::RectTransform>();
    auto* bottom = a.CreateGameObject("BottomButtons", ui);
    auto* progress = a.CreateGameObject("ProgressBar", ui);
    auto* fillGo = a.CreateGameObject("ProgressFill", progress);
    auto* fill = fillGo->AddComponent<engine::Image>();
    fill->type = engine::Image::Type::Filled;
    fill->fillAmount = 0.5f;  // authored
    auto* labelGo = a.CreateGameObject("LevelText", ui);
    auto* label = labelGo->AddComponent<engine::Text>();
    auto* tick = Panel(a, "Tick", canvas);
    tick->SetActive(true);
    auto* cross = Panel(a, "Cross", canvas);
    auto* praise = Panel(a, "APText", canvas);
    praise->AddComponent<engine::Image>();
    auto* hard = Panel(a, "HardLevelAnimation", canvas);
    auto* timer = Panel(a, "LevelTimer", ui);
    auto* complete = Panel(a, "CompletePanel", canvas);
    auto* timeout = Panel(a, "TimeoutPanel", canvas);
    auto* howTo = Panel(a, "HowToPlayPanel", canvas);
    auto* settings = Panel(a, "SettingsPanel", canvas);
    auto* sm = settings->AddComponent<SettingsManager>();
    sm->onSprite.name = "on";
    sm->offSprite.name = "off";
    sm->privacyPolicyUrl = "https://example.org/privacy";
    sm->musicBtn = Switch(a, "MusicButton", settings);
    sm->soundBtn = Switch(a, "SoundButton", settings);
    sm->vibrateBtn = Switch(a, "VibrateButton", settings);
    auto* review = Panel(a, "ReviewPrompt", canvas);
    auto* reviewer = review->AddComponent<R_Manager>();
    auto* handGo = a.CreateGameObject("Hand");
    handGo->SetActive(false);
    auto* drawGo = a.CreateGameObject("DrawParticles");
    auto* drawPart = drawGo->AddComponent<engine::ParticleSystem>();
    auto* confettiGo = a.CreateGameObject("Confetti");
    auto* confetti = confettiGo->AddComponent<engine::ParticleSystem>();
    confettiGo->SetActive(false);

    m->shaker = shaker;
    m->sounds = audio;
    m->objectsToCheck = {engine::Ref<engine::GameObject>(settings), engine::Ref<engine::GameObject>(howTo),
                         engine::Ref<engine::GameObject>(complete), engine::Ref<engine::GameObject>(timeout)};
    m->completeParts = {engine::Ref<engine::ParticleSystem>(confetti)};
    m->fillerImg = fill;
    m->progressionObject = progress;
    m->lvlTimerObj = timer;
    m->lvlFail = timeout;
    m->completePanel = complete;
    m->settingPanel = settings;
    m->bottomBtns = bottom;
    m->tick = tick;
    m->cross = cross;
    m->APText = praise;
    // Each sprite has its own pixel size, which lets a test see that the text rectangle was fitted
    // to the one chosen.
    m->APTextSprite = {{"great", {640, 200}, 100}, {"awesome", {520, 180}, 100}, {"perfect", {600, 210}, 100}};
    m->howToPlayPanel = howTo;
    m->hardLevelAnimation = hard;
    m->levelText = label;
    m->uiPanel = ui;
    m->R_Manager = reviewer;
    m->Hand = handGo;
    m->drawPart = drawPart;
    for (int i = 0; i < catalogueSize; ++i) {
      LevelInfo info;
      info.level = FigurePrefab(i);
      info.isHardLevel = hardLevels.count(i) > 0;
      // The red part tells figures apart: index 4 gives 0.25 and index 8 gives 0.5. The divisor is
      // fixed at 16, so a catalogue of more than 17 figures would go above 1.
      info.drawLineColor = engine::Gradient(engine::Color{float(i) / 16, 0.5f, 0.25f, 1});
      m->levelInfos.push_back(std::move(info));
    }
    // Called once the manager is fully wired, so it can replace or clear anything set above. The
    // panels in objs come from the local variables, so they still name the originals.
    if (configure) configure(*m);

    objs.completePanel = complete;
    objs.settingPanel = settings;
    objs.howToPlayPanel = howTo;
    objs.timeoutPanel = timeout;
    objs.bottomBtns = bottom;
    objs.tick = tick;
    objs.cross = cross;
    objs.APText = praise;
    objs.hardLevelAnimation = hard;
    objs.progressBar = progress;
    objs.uiPanel = ui;
    objs.hand = handGo;
    objs.review = review;
    objs.confetti = confettiGo;
    objs.timer = timer;
    objs.fill = fill;
    objs.levelText = label;
    objs.drawPart = drawPart;
    objs.settings = sm;
    objs.musicBtn = sm->musicBtn;
    objs.soundBtn = sm->soundBtn;
    objs.vibrateBtn = sm->vibrateBtn;
  }

  // Looked up on each call because every load brings a new manager; it is null while none exists.
  OneLineManager* M() const { return OneLineManager::inst.get(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app->Step(kFrame);
  }
  void RunFor(double seconds) {
    // Only whole frames are run, so the clock stops at the first frame at or past the end, up to
    // one frame late.
    double end = app->time() + seconds;
    while (app->time() < end) app->Step(kFrame);
  }
  // Loads the play scene and runs until its figure is in place.
  void LoadPlay() {
    app->LoadSceneImmediately(1);
    RunUntilLoaded();
  }
  void RunUntilLoaded() {
    // Gives up after 60 frames, one second of game time, and runs no frame if the figure is
    // already there.
    for (int i = 0; i < 60 && !(M() && M()->level); ++i) Step();
    // A fatal assertion leaves only this helper; the test that called it goes on, so a failed load
    // may be followed by further errors.
    ASSERT_TRUE(M() && M()->level) << "the figure did not load";
  }
  // A reload was asked for: run its frame, then until the next figure is in place.
  void RunReload() {
    ASSERT_TRUE(app->sceneLoadPending());
    // This frame performs the pending load. Without it RunUntilLoaded would find the old manager
    // with its old figure and return at once.
    Step();
    RunUntilLoaded();
  }
  // Valid only after a load has finished, since it goes through both the manager and its level
  // without checking them.
  std::string FigureName() const { return M()->level->gameObject()->name; }

  std::unique_ptr<engine::App> app;
};

}  // namespace flowtest
