#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/headless/ScriptRunner.hpp"
#include "engine/App.hpp"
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
// temporary folder, real catalogue, 1/60 s frames.
class GameHarness {
 public:
  explicit GameHarness(int scene = 1, std::filesystem::path catalogue = {}) {
    engine::Debug::SetQuiet(true);
    engine::Debug::ClearRecord();
    sdk::Vibrator::GetSystemService().Clear();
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
    auto g = oneline::Game::Create(app, config);
    if (!g) {
      ADD_FAILURE() << g.error();
      return;
    }
    game = std::move(*g);
    app.SetScreenSize({540, 960});
    if (scene >= 0) game->Start(scene);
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
    oneline::ScriptRunner runner(app, {});
    std::string error;
    runner.Run(*steps, error);
    return error;
  }
  engine::Json State() { return oneline::CaptureState(app); }
  bool Active(const std::string& name) { return app.Find(name) != nullptr; }
  int Pref(const std::string& key, int def = -999) { return engine::Prefs::GetInt(key, def); }
  const std::filesystem::path& dataDir() const { return dir_; }

  engine::App app;
  std::unique_ptr<oneline::Game> game;

 private:
  std::filesystem::path dir_;
};
