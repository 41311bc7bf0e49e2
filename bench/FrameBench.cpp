// One frame step of the app with many objects, each with an Update.
// Reports the median time per frame (median_us) over every frame stepped; the target is
// under 100 microseconds at 1,000 objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"

namespace {

class Drifter : public engine::Component {
 public:
  void Update() override {
    auto* t = transform();
    t->localPosition.x += speed * engine::Time::deltaTime();
    if (t->localPosition.x > 10) t->localPosition.x = -10;
  }
  float speed = 1;
};

void BM_FrameStep(benchmark::State& state) {
  engine::Debug::SetQuiet(true);
  engine::App app;
  const int count = int(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* d = app.CreateGameObject("drifter")->AddComponent<Drifter>();
    d->speed = 0.5f + float(i % 7);
  }
  app.Step(1 / 60.f);  // Start runs once, outside the measured frames

  std::vector<double> frames;
  frames.reserve(1 << 16);
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    app.Step(1 / 60.f);
    auto end = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(end - begin).count();
    state.SetIterationTime(seconds);
    if (frames.size() < frames.capacity()) frames.push_back(seconds);
  }
  if (!frames.empty()) {
    auto mid = frames.begin() + std::ptrdiff_t(frames.size() / 2);
    std::nth_element(frames.begin(), mid, frames.end());
    state.counters["median_us"] = *mid * 1e6;
  }
  state.counters["objects"] = count;
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_FrameStep)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
