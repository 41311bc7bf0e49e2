#pragma once
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/headless/ScriptRunner.hpp"
#include "engine/App.hpp"
#include "engine/Host.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "scenes/Game.hpp"
#include "scenes/GameState.hpp"
#include "sdk/vibration/Vibrator.hpp"

// The first `length` units of a route, as stroke points: its points up to there, and the point at
// exactly that length, so that a stroke along it ends part-way along an edge.
inline engine::Json RoutePrefix(const std::vector<engine::Vector2>& route, float length) {
  engine::Json pts = engine::Json::array();
  float run = 0;
  for (size_t i = 0; i < route.size(); ++i) {
    pts.push_back({route[i].x, route[i].y});
    if (i + 1 == route.size()) break;
    float step = engine::Vector2::Distance(route[i], route[i + 1]);
    if (run + step >= length) {
      engine::Vector2 end = engine::Vector2::Lerp(route[i], route[i + 1], (length - run) / step);
      pts.push_back({end.x, end.y});
      break;
    }
    run += step;
  }
  return pts;
}

// The whole game in-process, as the headless runner plays it: real scenes, real store in a
// temporary folder, real catalogue, 1/60 s frames. The consent form is answered ahead (accept all),
// as the runner's --consent does, unless a test passes its own answer (none: the form asks).
class GameHarness {
 public:
  // `configure` may change the configuration before the game is made; it gets the data directory.
  using Configure = std::function<void(oneline::GameConfig&, const std::filesystem::path& dataDir)>;
  // The consent answer (none: the form asks), a remote configuration and a settings file.
  static Configure Consent(std::optional<bool> acceptAll, std::optional<std::string> remoteConfig = {},
                           std::filesystem::path settings = {}) {
    return [=](oneline::GameConfig& c, const std::filesystem::path&) {
      c.consentAcceptAll = acceptAll;
      c.remoteConfig = remoteConfig;
      if (!settings.empty()) c.settings = settings;
    };
  }
  explicit GameHarness(int scene = 1, std::filesystem::path catalogue = {}, Configure configure = {}) {
    engine::Debug::SetQuiet(true);
    engine::Debug::ClearRecord();
    char tmpl[] = "/tmp/oneline-game-XXXXXX";
    dir_ = mkdtemp(tmpl);
    oneline::GameConfig config;
    config.sourceDir = ONELINE_SOURCE_DIR;
    config.dataDir = dir_;
    config.catalogue = std::move(catalogue);
#ifdef ONELINE_SOUND_DIR
    config.soundDir = ONELINE_SOUND_DIR;
#endif
    config.seed = 7;
    config.memoryMb = 4096;  // a mid-range phone: both ad networks on, whatever machine runs the tests
    config.consentAcceptAll = true;
    if (configure) configure(config, dir_);
    auto g = oneline::Game::Create(app, config);
    if (!g) {
      ADD_FAILURE() << g.error();
      return;
    }
    game = std::move(*g);
    app.SetScreenSize({540, 960});
    if (scene >= 0) host.Init(scene);
  }
  ~GameHarness() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Runs script steps given as JSON text; returns the runner's error, empty on success.
  std::string Run(const std::string& scriptJson) {
    auto json = engine::ParseJson(scriptJson, "script");
    if (!json) return json.error();
    auto steps = oneline::ParseScript(*json, "script");
    if (!steps) return steps.error();
    oneline::ScriptRunner runner(host, {});
    std::string error;
    runner.Run(*steps, error);
    return error;
  }
  // Runs frames until the scene load and the play scene's start-up are over, as the runner does
  // before it writes --state; false when they are not over after maxFrames.
  bool Settle(int maxFrames = 120) {
    oneline::ScriptRunner runner(host, {});
    return runner.Settle([this] { return oneline::SceneSettled(app); }, maxFrames);
  }
  engine::Json State() { return oneline::CaptureState(app); }
  bool Active(const std::string& name) { return app.Find(name) != nullptr; }
  int Pref(const std::string& key, int def = -999) { return engine::Prefs::GetInt(key, def); }
  const std::filesystem::path& dataDir() const { return dir_; }

  engine::App app;
  engine::Host host{app};
  std::unique_ptr<oneline::Game> game;

 private:
  std::filesystem::path dir_;
};
