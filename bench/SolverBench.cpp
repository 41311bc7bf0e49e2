// Euler route of large figures: the solver must stay well under 5 ms for 10,000 edges.
#include <benchmark/benchmark.h>

#include "board/LevelGraph.hpp"

using namespace game;

namespace {

// A torus grid of w x h corners: every corner has four edges, so the route is a closed circuit.
LevelFile TorusGrid(int w, int h) {
  LevelFile level;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) level.corners.push_back({{static_cast<float>(x), static_cast<float>(y)}});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int v = y * w + x;
      for (int n : {y * w + (x + 1) % w, ((y + 1) % h) * w + x})
        level.paths.push_back({{v, n}, {level.corners[v].position, level.corners[n].position}});
    }
  return level;
}

void BM_EulerRoute(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  LevelFile level = TorusGrid(w, w / 2);  // w * w edges
  for (auto _ : state) {
    auto route = LevelGraph::FindEulerRoute(level);
    benchmark::DoNotOptimize(route);
    if (!route) state.SkipWithError(route.error().c_str());
  }
  state.counters["edges"] = static_cast<double>(level.paths.size());
}
BENCHMARK(BM_EulerRoute)->Arg(10)->Arg(32)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_Difficulty(benchmark::State& state) {
  LevelFile level = TorusGrid(6, 4);  // 48 edges, the size of a large shipped level
  for (auto _ : state) benchmark::DoNotOptimize(LevelGraph::Difficulty(level));
}
BENCHMARK(BM_Difficulty)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
