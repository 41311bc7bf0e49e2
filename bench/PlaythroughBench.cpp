// Plays the first 30 shipped levels through their hint routes in the headless game, the way the
// runner does, and reports simulated frames per second and peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/headless/ScriptRunner.hpp"
#include "app/platform/DesktopServices.hpp"
#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "flow/StoredKeys.hpp"
#include "scenes/Game.hpp"

using namespace game;

namespace {

// The services the front ends install.
oneline::platform::DesktopServices desktopServices;

std::vector<oneline::ScriptStep> Script(const oneline::Game& game, int levels) {
  // The one-time review prompt would cover the complete panel at the second level: already seen.
  engine::Json steps = engine::Json::array(
      {{{"prefs", {{StoredKeys::RateGame, 1}}}}, {{"wait", 0.2}}, {{"press", "HowToPlayCloseButton"}}});
  for (int i = 0; i < levels && i < int(game.levels().size()); ++i) {
    const LevelFile& f = *game.levels()[size_t(i)].figure;
    const auto& route = f.hint->points.empty() ? f.hint->spline : f.hint->points;
    engine::Json pts = engine::Json::array();
    for (auto p : route) pts.push_back({p.x, p.y});
    // A hard level holds input for its 3-second intro.
    steps.push_back({{"wait", game.levels()[size_t(i)].entry.isHardLevel ? 3.2 : 0.2}});
    steps.push_back({{"stroke", pts}});
    steps.push_back({{"wait", 2.0}});
    steps.push_back({{"press", "ContinueButton"}});
  }
  return *oneline::ParseScript(steps, "playthrough");
}

void BM_PlayFirst30Levels(benchmark::State& state) {
  engine::Debug::SetQuiet(true);
  long long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    char tmpl[] = "/tmp/oneline-bench-XXXXXX";
    std::filesystem::path dir = mkdtemp(tmpl);
    engine::App app;
    oneline::GameConfig config;
    config.sourceDir = ONELINE_SOURCE_DIR;
    config.dataDir = dir;
    config.consentAcceptAll = true;  // a first start would otherwise ask over the board
    // Interstitials do not fill here, so every complete panel can be continued; the pacing, the
    // routing and their loads still run, and banners and medium rectangles still show.
    config.ads = dir / "ads.json";
    std::ofstream(config.ads) << R"({"mediation": {"interstitial": {"fill": false}},
                                     "direct": {"interstitial": {"fill": false}}})";
    auto game = oneline::Game::Create(app, config);
    if (!game) {
      state.SkipWithError(game.error().c_str());
      return;
    }
    auto steps = Script(**game, 30);
    engine::Host host(app);
    host.Init(1);
    oneline::ScriptRunner runner(host, {});
    state.ResumeTiming();
    std::string error;
    if (!runner.Run(steps, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    frames += runner.framesRun();
    state.PauseTiming();
    engine::Debug::ClearRecord();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.counters["seconds_per_frame"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PlayFirst30Levels)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
