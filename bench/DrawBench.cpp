// One frame drawn by our software fill at 1080x1920: a board of 60 thick gradient lines and a
// UI of 30 images and 10 texts, and the game's own play scene on its first figure (as it runs, while
// a stroke is drawn, and drawn whole), beside a bare clear of the same frame. Prints
// the medians and their ratios (targets for the frames of play: at most 3 times the bare frame,
// under 8 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/draw/Palette.hpp"
#include "app/headless/Offscreen.hpp"
#include "app/headless/ScriptRunner.hpp"
#include "app/platform/DesktopServices.hpp"
#include "board/LevelFile.hpp"
#include "engine/App.hpp"
#include "engine/Host.hpp"
#include "engine/Input.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"
#include "engine/UI.hpp"
#include "scenes/Game.hpp"

namespace {

// The services the front ends install.
oneline::platform::DesktopServices desktopServices;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr int kWidth = 1080, kHeight = 1920;

void BuildBoard(engine::App& app) {
  auto* cam = app.CreateGameObject("Main Camera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographicSize = 10;
  camera->backgroundColor = palette::background;
  // 30 edges of a figure, each a gentle curve of 20 points, with the traced line over each.
  const engine::Gradient level(palette::levelLine);
  const engine::Gradient drawn({{{1.0f, 0.42f, 0.42f, 1}, 0}, {{1.0f, 0.56f, 0.33f, 1}, 1}}, {{1, 0}, {1, 1}});
  for (int e = 0; e < 30; ++e) {
    int row = e / 5, col = e % 5;
    Vector2 from{-4.2f + 1.7f * float(col), -6.0f + 2.2f * float(row)};
    Vector2 to = from + Vector2{1.5f, 1.4f};
    std::vector<Vector3> pts;
    for (int i = 0; i < 20; ++i) {
      float t = float(i) / 19;
      Vector2 p = Vector2::Lerp(from, to, t) + Vector2{0.3f, -0.3f} * std::sin(t * 3.14159f);
      pts.push_back(p);
    }
    for (int layer = 0; layer < 2; ++layer) {
      auto* go = app.CreateGameObject("Line");
      auto* line = go->AddComponent<engine::LineRenderer>();
      line->SetPositions(pts);
      line->startWidth = line->endWidth = layer == 0 ? 0.4f : 0.3f;
      line->colorGradient = layer == 0 ? level : drawn;
      line->sortingOrder = layer;
    }
  }
}

void BuildUi(engine::App& app) {
  auto* canvas = app.CreateGameObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  const char* sprites[] = {"icon_settings", "icon_shop", "icon_hint", "icon_replay", "icon_skip",  "button",
                           "hard_badge",    "star",      "tick",      "switch_on",   "icon_music", "icon_sound"};
  for (int i = 0; i < 30; ++i) {
    auto* go = app.CreateGameObject("Image", canvas);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    float size = 100 + float(i % 4) * 30;
    rt->sizeDelta = {i % 6 == 5 ? size * 2.5f : size, size};
    go->transform()->localPosition = {-420.0f + float(i % 6) * 170, -850.0f + float(i / 6) * 420, 0};
    auto* image = go->AddComponent<engine::Image>();
    image->sprite.name = sprites[i % 12];
    image->color = i % 3 == 0 ? palette::primary : i % 3 == 1 ? palette::accent : Color::white();
    image->cornerRadius = size * 0.3f;
  }
  for (int i = 0; i < 10; ++i) {
    auto* go = app.CreateGameObject("Text", canvas);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {500, 100};
    go->transform()->localPosition = {i % 2 ? 250.0f : -250.0f, -700.0f + float(i / 2) * 350, 0};
    auto* text = go->AddComponent<engine::Text>();
    text->text = "Level " + std::to_string(i + 1);
    text->fontSize = 56 + float(i % 3) * 10;
    text->bold = i % 2 == 0;
    text->color = palette::text;
  }
}

// `n` pixels of `value` written with non-temporal stores where the processor has them.
void StreamFill(uint32_t* p, int n, uint32_t value) {
  int x = 0;
#if defined(__SSE2__)
  for (; x < n && (reinterpret_cast<uintptr_t>(p + x) & 15) != 0; ++x) p[x] = value;
  const __m128i v = _mm_set1_epi32(int(value));
  for (; x + 4 <= n; x += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(p + x), v);
  _mm_sfence();
#endif
  for (; x < n; ++x) p[x] = value;
}

void BM_BareFrame(benchmark::State& state) {
  oneline::Offscreen shot(kWidth, kHeight);
  if (!shot.ok()) return state.SkipWithError(shot.error().c_str());
  const oneline::PixelTarget frame = shot.target();
  for (auto _ : state) {
    // The whole frame cleared as SDL's software clear writes a surface: streaming stores, past the
    // cache (the baseline the figures have always been measured against).
    for (int y = 0; y < frame.height; ++y) StreamFill(frame.Row(y), frame.width, 0xFFF4F5FBu);
    benchmark::DoNotOptimize(frame.pixels);
    benchmark::ClobberMemory();
  }
}

// The clear's pixels written into the cache instead: one band of 64 rows of the same width, filled
// as often as the frame has bands. The whole clear streams the whole surface past the cache, so it
// measures the memory's bandwidth, which other load on the machine moves; this shows the fill
// alone, as the software fill meets it band by band.
void BM_CachedFill(benchmark::State& state) {
  constexpr int kBand = 64;
  std::vector<uint32_t> band(size_t(kWidth) * kBand);
  const uint32_t colour = 0xFFF4F5FB;
  for (auto _ : state) {
    for (int b = 0; b < (kHeight + kBand - 1) / kBand; ++b) {
      std::fill(band.begin(), band.end(), colour + uint32_t(b & 1));
      benchmark::DoNotOptimize(band.data());
      benchmark::ClobberMemory();
    }
  }
}

enum Parts { kBoard = 1, kUi = 2 };

void BM_SceneFrame(benchmark::State& state) {
  engine::Debug::SetQuiet(true);
  engine::App app;
  app.SetScreenSize({float(kWidth), float(kHeight)});
  {
    engine::App::BuildScope scope(app);
    if (state.range(0) & kBoard) BuildBoard(app);
    if (state.range(0) & kUi) BuildUi(app);
  }
  oneline::Offscreen shot(kWidth, kHeight);
  if (!shot.ok()) return state.SkipWithError(shot.error().c_str());
  app.SetRenderer(&shot.scene());
  app.Step(1.0f / 60);  // first frame: fonts opened, texts rendered once
  for (auto _ : state) {
    app.Step(1.0f / 60);
  }
  app.SetRenderer(nullptr);
}

enum PlayMode { kAsItRuns = 0, kTracing = 1, kWhole = 2, kAnew = 3 };

// The play scene as the game builds it, in a data folder of its own, once the how-to-play panel is
// closed: as it runs (frames where nothing moved are kept), while a finger draws the stroke along
// the figure's first edge and back (every frame changes), with every row drawn again (a window
// uncovered), or drawn from nothing kept (a scene's first frame, a resized window).
void BM_PlayFrame(benchmark::State& state) {
  engine::Debug::SetQuiet(true);
  char tmpl[] = "/tmp/oneline-bench-XXXXXX";
  std::filesystem::path dir = mkdtemp(tmpl);
  {
    engine::App app;
    oneline::GameConfig config;
    config.sourceDir = ONELINE_SOURCE_DIR;
    config.dataDir = dir;
    config.seed = 7;
    config.consentAcceptAll = true;  // a first start would otherwise ask over the board
    auto game = oneline::Game::Create(app, config);
    if (!game) return state.SkipWithError(game.error().c_str());
    app.SetScreenSize({float(kWidth), float(kHeight)});
    (*game)->Start(1);
    oneline::Offscreen shot(kWidth, kHeight);
    if (!shot.ok()) return state.SkipWithError(shot.error().c_str());
    app.SetRenderer(&shot.scene());
    auto steps = oneline::ParseScript(
        *engine::ParseJson(R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"wait": 1}])", "bench"), "bench");
    engine::Host host(app);
    oneline::ScriptRunner runner(host, {});
    std::string error;
    if (!steps || !runner.Run(*steps, error)) return state.SkipWithError(("opening moves: " + error).c_str());
    const auto mode = PlayMode(state.range(0));
    const auto& route = (*game)->levels()[0].figure->hint;
    const auto& points = route->points.empty() ? route->spline : route->points;
    if (points.size() < 2) return state.SkipWithError("the first figure has no hint route");
    const engine::Camera* camera = app.mainCamera();
    auto screen = [&](engine::Vector2 world) { return camera->WorldToScreenPoint(engine::Vector3(world)).xy(); };
    const engine::Vector2 from = points[0], to = engine::Vector2::Lerp(points[0], points[1], 0.6f);
    engine::Vector2 finger = screen(from);
    if (mode == kTracing) {
      app.input().touches = {{0, finger, {}, engine::TouchPhase::Began}};
      app.Step(1.0f / 60);
    }
    long long before = app.framesRendered(), rows = 0, frame = 0;
    for (auto _ : state) {
      if (mode == kWhole || mode == kAnew) {
        if (mode == kWhole)
          shot.scene().Invalidate();
        else
          shot.scene().ForgetKept();
        app.RequestRedraw();
      } else if (mode == kTracing) {
        // Out along the edge and back in 40 frames, never reaching the next corner.
        float t = float(frame++ % 40) / 20.0f;
        engine::Vector2 at = screen(engine::Vector2::Lerp(from, to, t <= 1 ? t : 2 - t));
        app.input().touches = {{0, at, at - finger, engine::TouchPhase::Moved}};
        finger = at;
      }
      long long drawnBefore = app.framesRendered();
      app.Step(1.0f / 60);
      if (app.framesRendered() != drawnBefore)
        for (const auto& r : shot.context().lastRows()) rows += r.bottom - r.top;
    }
    state.counters["drawn"] = benchmark::Counter(double(app.framesRendered() - before) / double(state.iterations()));
    state.counters["rows"] = benchmark::Counter(double(rows) / double(kHeight) / double(state.iterations()));
    app.SetRenderer(nullptr);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_CachedFill)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SceneFrame)->Arg(kBoard | kUi)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlayFrame)
    ->Arg(kAsItRuns)
    ->Arg(kTracing)
    ->Arg(kWhole)
    ->Arg(kAnew)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
// The two halves alone, to tell where a frame's time goes.
BENCHMARK(BM_SceneFrame)
    ->Name("BM_BoardOnly")
    ->Arg(kBoard)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SceneFrame)
    ->Name("BM_UiOnly")
    ->Arg(kUi)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Keeps the medians to print the ratio once both have run.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        medians[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] =
            r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;  // milliseconds
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto bare = reporter.medians.find("BM_BareFrame");
  if (bare == reporter.medians.end() || !(bare->second > 0)) return 0;
  std::printf("\n| figure | frame | bare clear + present | ratio | goal | |\n|---|---|---|---|---|---|\n");
  // The goal holds for the frames of play; a whole frame drawn again (a window uncovered) and one
  // drawn from nothing kept (once per scene load or resize) are the worst cases, shown beside it.
  struct Row {
    const char* name;
    const char* label;
    bool goal;
  };
  for (const Row& row : {Row{"BM_SceneFrame/3", "software frame, 60 lines + 40 UI elements", true},
                         Row{"BM_PlayFrame/0", "software frame, play scene as it runs", true},
                         Row{"BM_PlayFrame/1", "software frame, play scene while a stroke is drawn", true},
                         Row{"BM_PlayFrame/2", "worst case: play scene, every row drawn again", false},
                         Row{"BM_PlayFrame/3", "worst case: play scene drawn from nothing kept", false}}) {
    auto it = reporter.medians.find(row.name);
    if (it == reporter.medians.end()) continue;
    double ratio = it->second / bare->second;
    bool within = ratio <= 3 && it->second < 8;
    std::printf("| %s, %dx%d | %.3f ms | %.3f ms | %.2fx | %s | %s |\n", row.label, kWidth, kHeight, it->second,
                bare->second, ratio, row.goal ? "<= 3x, < 8 ms" : "none (shown beside the 3x)",
                row.goal ? (within ? "met" : "NOT met") : (within ? "within 3x" : "over 3x"));
  }
  if (auto cached = reporter.medians.find("BM_CachedFill"); cached != reporter.medians.end())
    std::printf(
        "\nthe bare clear streams to memory (%.3f ms); the same pixels filled in the cache, band by band: %.3f ms\n",
        bare->second, cached->second);
  return 0;
}
