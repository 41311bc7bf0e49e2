// The board's per-frame work: the input step while tracing, and the layout that runs on every frame
// without a touch.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/LevelTemplate.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"

using namespace game;

using engine::Vector2;
using engine::Vector3;

namespace {

// A serpentine of `edges` edges through a grid of corners 1.5 apart, each edge with `points` points.
LevelFile Serpentine(int edges, int points) {
  LevelFile file;
  file.name = "serpentine";
  const int columns = 20;
  for (int i = 0; i <= edges; ++i) {
    int row = i / columns, col = i % columns;
    // Odd rows run backwards so that consecutive corners stay neighbours: corner 19 is at column
    // 19 of row 0, and corner 20 has column 0 turned into 19 in row 1, just 1.5 away.
    if (row % 2) col = columns - 1 - col;
    file.corners.push_back({{-14.25f + 1.5f * float(col), -15 + 1.5f * float(row)}, 0.5f, false});
  }
  for (int i = 0; i < edges; ++i) {
    LevelPath p;
    p.corners = {i, i + 1};
    Vector2 a = file.corners[size_t(i)].position, b = file.corners[size_t(i + 1)].position;
    // Needs at least 2 points, as the step is 1 / (points - 1): 20 points give fractions 0, 1/19
    // and so on to 1.
    for (int k = 0; k < points; ++k) p.points.push_back(Vector2::Lerp(a, b, float(k) / float(points - 1)));
    // Pins the end to the corner itself, whatever rounding the interpolation leaves.
    p.points.back() = b;
    file.paths.push_back(p);
  }
  return file;
}

struct Board {
  explicit Board(int edges, int points) {
    engine::Debug::SetQuiet(true);
    app.SetScreenSize({1024, 1024});
    cam = app.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
    cam->orthographicSize = 16;
    file = std::make_shared<const LevelFile>(Serpentine(edges, points));
    auto prefab = MakeLevelTemplate(file, "serpentine");
    engine::GameObject* root = app.Instantiate(*prefab, Vector3{});
    level = root->GetComponent<OneLineLevel>();
    app.Step(1 / 60.f);  // set-up
  }
  // Replaces the whole touch list, so one finger at most is down. Nothing reacts until the caller
  // runs a step or the level's Update.
  void Touch(Vector2 world, engine::TouchPhase phase) {
    engine::Touch t;
    t.position = cam->WorldToScreenPoint(Vector3(world)).xy();
    t.phase = phase;
    app.input().touches = {t};
  }
  engine::App app;
  engine::Camera* cam = nullptr;
  std::shared_ptr<const LevelFile> file;
  OneLineLevel* level = nullptr;
};

// Two full steps begin the stroke, at corner 0 and then a fifth of the way along edge 0; the loop
// then times the touch and the level's Update without the rest of the app's frame.
void BM_HandleInputsWhileTracing(benchmark::State& state) {
  Board board(200, 2);
  const Vector2 a = board.file->corners[0].position, b = board.file->corners[1].position;
  board.Touch(a, engine::TouchPhase::Began);
  board.app.Step(1 / 60.f);
  board.Touch(Vector2::Lerp(a, b, 0.2f), engine::TouchPhase::Moved);
  board.app.Step(1 / 60.f);
  if (board.level->ind != 0) state.SkipWithError("the stroke did not start on edge 0");
  // Back and forth along the first edge, never near enough to its far corner to complete it.
  const Vector2 p[2] = {Vector2::Lerp(a, b, 0.3f) + Vector2{0, 0.1f}, Vector2::Lerp(a, b, 0.45f) - Vector2{0, 0.1f}};
  int i = 0;
  for (auto _ : state) {
    // The index flips before use, so p[1] comes first and each touch differs from the one before.
    board.Touch(p[i ^= 1], engine::TouchPhase::Moved);
    board.level->Update();  // the frame gate and HandleInputs
  }
  // Checked again after the loop, since a completed edge would mean that other work was timed.
  if (board.level->ind != 0 || board.level->paths[0].isCompleted) state.SkipWithError("the stroke left edge 0");
}
BENCHMARK(BM_HandleInputsWhileTracing)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_SetLevelPositions(benchmark::State& state) {
  Board board(200, 20);
  // Each pass covers 200 edges of 20 points, 4,000 in all.
  for (auto _ : state) board.level->SetLevelPositions();
  benchmark::DoNotOptimize(board.level->paths[199].edge->points().back());
}
BENCHMARK(BM_SetLevelPositions)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
