// Drawing a wrapped text of growing length: a text longer than the drawn limit costs what the limit
// costs, so the time per character falls past it instead of growing with the length.
#include <benchmark/benchmark.h>

#include <string>

#include "app/draw/TextCache.hpp"
#include "app/headless/Offscreen.hpp"

namespace {

std::string Words(int characters) {
  std::string text;
  for (int i = 0; i < characters; ++i) text += i % 9 == 8 ? ' ' : char('a' + i % 26);
  return text;
}

void BM_WrappedText(benchmark::State& state) {
  const std::string text = Words(int(state.range(0)));
  oneline::Offscreen shot(64, 64);
  int round = 0;
  for (auto _ : state) {
    // A new pixel size each round, so nothing comes from the cache.
    auto* entry = shot.scene().text().Get(text, 12 + round++ % 40, false, 540);
    benchmark::DoNotOptimize(entry);
    if (round % 40 == 0) {
      state.PauseTiming();
      for (long long f = 0; f <= oneline::TextCache::kKeepFrames + 60; ++f) shot.scene().text().EndFrame();
      state.ResumeTiming();
    }
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_WrappedText)->RangeMultiplier(4)->Range(250, 64000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_MAIN();
