// The level checks on figures whose points pile up in one place (coincident points): the time per
// point stays about the same from 1,000 points to the 20,000 a level may hold.
#include <benchmark/benchmark.h>

#include "board/LevelGraph.hpp"

using namespace game;

namespace {

// A square whose first edge runs out to one point and back again and again, through `points` points.
LevelFile Star(int points) {
  LevelFile level;
  for (engine::Vector2 p : {engine::Vector2{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}) level.corners.push_back({p});
  LevelPath first{{0, 1}, {{-2, -2}}};
  for (int i = 0; first.points.size() + 2 < static_cast<std::size_t>(points); ++i) {
    first.points.push_back({0, 0});
    first.points.push_back({0.5f * static_cast<float>(i % 7 - 3), -1.5f});
  }
  first.points.push_back({2, -2});
  level.paths.push_back(first);
  level.paths.push_back({{1, 2}, {{2, -2}, {2, 2}}});
  level.paths.push_back({{2, 3}, {{2, 2}, {-2, 2}}});
  level.paths.push_back({{3, 0}, {{-2, 2}, {-2, -2}}});
  return level;
}

// The same with every point of the first edge in one place.
LevelFile Pile(int points) {
  LevelFile level = Star(4);
  level.paths[0].points = {{-2, -2}};
  for (int i = 2; i < points; ++i) level.paths[0].points.push_back({0, -2});
  level.paths[0].points.push_back({2, -2});
  return level;
}

void BM_CheckStar(benchmark::State& state) {
  LevelFile level = Star(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(LevelGraph::CheckLevel(level));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckStar)->Arg(1000)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_CheckPile(benchmark::State& state) {
  LevelFile level = Pile(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(LevelGraph::CheckLevel(level));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckPile)->Arg(1000)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
