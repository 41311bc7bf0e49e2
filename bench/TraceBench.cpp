// The headless runner tracing the largest figure a level may hold (a serpentine of 499 edges through
// 500 corners) along its hint route: the time per simulated frame. Arg 1 adds, every frame, three searches of all
// objects for the camera, as the runner's stroke did before the engine kept its cameras (the touch's position and the
// two ends of its delta each looked the camera up), so the two rows of one run show what those searches cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/headless/ScriptRunner.hpp"
#include "app/platform/DesktopServices.hpp"
#include "engine/App.hpp"
#include "engine/Host.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"
#include "scenes/Game.hpp"

namespace {

// The services the front ends install.
oneline::platform::DesktopServices desktopServices;

constexpr int kEdges = 499, kColumns = 25;
constexpr float kSpacing = 0.42f;

engine::Json Serpentine() {
  engine::Json corners = engine::Json::array(), paths = engine::Json::array(), route = engine::Json::array();
  for (int i = 0; i <= kEdges; ++i) {
    int row = i / kColumns, col = i % kColumns;
    if (row % 2) col = kColumns - 1 - col;
    float x = (float(col) - (kColumns - 1) / 2.0f) * kSpacing, y = 4.5f - float(row) * kSpacing;
    corners.push_back({{"position", {x, y}}, {"radius", 0.1}});
    route.push_back({x, y});
    if (i > 0) paths.push_back({{"corners", {i - 1, i}}, {"points", {route[size_t(i - 1)], route[size_t(i)]}}});
  }
  return {{"name", "serpentine"},
          {"useSpline", false},
          {"edgeMidpointOffset", 0.5},
          {"edgeJumpDistance", 0.2},
          {"edgeOffset", 0.0},
          {"cornerRadius", 0.0},
          {"edgeRadius", 0.1},
          {"levelLineWidth", 0.1},
          {"drawLineWidth", 0.12},
          {"cameraSize", 10.0},
          {"cameraSizeComp", 9.5},
          {"levelLineGradient", "#D9D9D9"},
          {"drawLineGradient", "#4FA3FF"},
          {"completeLineGradient", "#3DD68C"},
          {"failLineGradient", "#FF4B4B"},
          {"corners", corners},
          {"paths", paths},
          {"hint", {{"speed", 3.0}, {"waitTime", 1.0}, {"jumpFactor", 0.8}, {"points", route}}}};
}

void BM_TraceFigure(benchmark::State& state) {
  engine::Debug::SetQuiet(true);
  char tmpl[] = "/tmp/oneline-trace-XXXXXX";
  std::filesystem::path dir = mkdtemp(tmpl);
  engine::Json figure = Serpentine();
  std::ofstream(dir / "serpentine.json") << figure.dump();
  // The catalogue needs more than 14 entries; the serpentine is each of them.
  engine::Json entries = engine::Json::array();
  for (int i = 0; i < 15; ++i)
    entries.push_back({{"level", "serpentine.json"}, {"isHardLevel", false}, {"lvlTime", 600}});
  std::ofstream(dir / "catalogue.json") << engine::Json{{"levels", entries}}.dump();
  const bool search = state.range(0) == 1;
  long long frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::App app;
    oneline::GameConfig config;
    config.sourceDir = ONELINE_SOURCE_DIR;
    config.dataDir = dir / ("data" + std::to_string(frames));  // a fresh install each time
    config.catalogue = dir / "catalogue.json";
    config.seed = 7;
    auto game = oneline::Game::Create(app, config);
    if (!game) return state.SkipWithError(game.error().c_str());
    (*game)->Start(1);
    auto opening = oneline::ParseScript(
        engine::Json::array({{{"wait", 0.2}}, {{"press", "HowToPlayCloseButton"}}, {{"wait", 0.2}}}), "opening");
    auto trace =
        oneline::ParseScript(engine::Json::array({{{"stroke", figure["hint"]["points"]}, {"spacing", 0.1}}}), "trace");
    oneline::ScriptRunner::Hooks hooks;
    if (search) hooks.beforeFrame = [&app] { benchmark::DoNotOptimize(app.FindObjectsOfType<engine::Camera>()); };
    engine::Host host(app);
    oneline::ScriptRunner runner(host, hooks);
    std::string error;
    if (!opening || !trace || !runner.Run(*opening, error)) return state.SkipWithError(error.c_str());
    long long before = runner.framesRun();
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    if (!runner.Run(*trace, error)) return state.SkipWithError(error.c_str());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    frames += runner.framesRun() - before;
  }
  state.counters["us_per_frame"] = frames > 0 ? 1e6 * seconds / double(frames) : 0;
  state.counters["frames"] = double(frames) / double(state.iterations());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

BENCHMARK(BM_TraceFigure)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
