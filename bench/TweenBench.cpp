// One frame of the tween phase with many running tweens. Target: 1,000 tweens well under 100 us.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/App.hpp"
#include "engine/Rendering.hpp"
#include "engine/Tween.hpp"

namespace {

using namespace engine;

constexpr float kFrame = 1 / 60.f;

// Endless yoyo loops keep every tween running however long the benchmark takes.
void StartMoves(App& app, int count) {
  for (int i = 0; i < count; ++i) {
    Transform* t = app.CreateGameObject("Mover")->transform();
    LocalMoveTo(t, {float(i % 7), float(i % 5), 0}, 0.5f + float(i % 10) * 0.1f)
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1, LoopType::Yoyo);
  }
}

// Moves, scales, rotations, fades and shakes, as a busy screen of UI motion would have.
void StartMixed(App& app, int count) {
  for (int i = 0; i < count; ++i) {
    GameObject* go = app.CreateGameObject("Mixed");
    Transform* t = go->transform();
    float d = 0.5f + float(i % 10) * 0.1f;
    switch (i % 5) {
      case 0:
        LocalMoveXTo(t, 5, d).SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        ScaleTo(t, 1.2f, d).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
        break;
      case 2:
        LocalRotateTo(t, {0, 0, 350}, d).SetLoops(-1, LoopType::Restart);
        break;
      case 3:
        FadeTo(go->AddComponent<SpriteRenderer>(), 0, d).SetLoops(-1, LoopType::Yoyo);
        break;
      case 4:
        ShakePosition(t, d, 0.2f).SetLoops(-1, LoopType::Restart);
        break;
    }
  }
}

void BM_TweenUpdate(benchmark::State& state, void (*start)(App&, int)) {
  App app;
  start(app, int(state.range(0)));
  app.tweens().Update(kFrame);  // every tween past its start
  for (auto _ : state) app.tweens().Update(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["tweens"] = double(app.tweens().TotalPlayingTweens());
}

void BM_MovesUpdate(benchmark::State& state) { BM_TweenUpdate(state, StartMoves); }
void BM_MixedUpdate(benchmark::State& state) { BM_TweenUpdate(state, StartMixed); }

// A whole frame of an app that has nothing but its tweens to run.
void BM_AppStepWithMoves(benchmark::State& state) {
  App app;
  StartMoves(app, int(state.range(0)));
  app.Step(kFrame);
  for (auto _ : state) app.Step(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_MovesUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_MixedUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_AppStepWithMoves)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_MovesUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
