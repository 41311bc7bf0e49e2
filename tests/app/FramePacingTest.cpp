/*
 * Checks the two decisions behind frame pacing: how long a frame should last for a given display
 * and target, and whether presenting a picture already waits for the display. `FrameInterval` is a
 * plain calculation tested from a table. `PresentWatch` collects timings through `Add` and settles
 * on one verdict after `kFrames` samples, so its tests feed it made-up frames in order and read
 * the verdict along the way.
 */
#include "app/desktop/FramePacing.hpp"

#include <gtest/gtest.h>

#include <string>

namespace oneline {
namespace {

struct IntervalCase {
  const char* name;
  DisplayTiming timing;
  double seconds;
};

class FrameIntervalTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(FrameIntervalTest, KeepsToTheDisplayAndNeverBeatsTheTarget) {
  EXPECT_NEAR(FrameInterval(GetParam().timing), GetParam().seconds, 1e-9);
}

// A result of 0 means no added wait. With vsync, only a target slower than the refresh adds one:
// 60 Hz with target 30 gives 1/30. Without vsync the slower rate wins: 144 Hz with target 50 gives
// 1/50. A refresh of 0 counts as 60 Hz, and a target of 0 or -1 sets no limit.
INSTANTIATE_TEST_SUITE_P(Timings, FrameIntervalTest,
                         ::testing::Values(IntervalCase{"VsyncPacesByItself", {true, 60, 1000}, 0.0},
                                           IntervalCase{"VsyncWithoutTarget", {true, 144, 0}, 0.0},
                                           IntervalCase{"VsyncWithATargetAtTheRefresh", {true, 60, 60}, 0.0},
                                           IntervalCase{"VsyncWithASlowerTarget", {true, 60, 30}, 1.0 / 30},
                                           IntervalCase{"NoVsyncKeepsToTheRefresh", {false, 75, 1000}, 1.0 / 75},
                                           IntervalCase{"NoVsyncUnknownRefreshIs60Hz", {false, 0, 1000}, 1.0 / 60},
                                           IntervalCase{"NoVsyncNoTarget", {false, 120, -1}, 1.0 / 120},
                                           IntervalCase{"NoVsyncSlowerTarget", {false, 144, 50}, 1.0 / 50},
                                           IntervalCase{"NoVsyncUnknownRefreshSlowerTarget", {false, 0, 24}, 1.0 / 24}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WatchCase {
  const char* name;
  int refreshHz;
  double frame, present, presentCpu;  // the same every frame
  PresentWatch::Verdict verdict;
};

class PresentWatchTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(PresentWatchTest, TellsWhetherPresentingWaitsForTheDisplay) {
  const WatchCase& c = GetParam();
  PresentWatch watch(c.refreshHz);
  // Stops one sample short of `kFrames`, so the next check proves that no verdict is given early.
  for (int i = 0; i + 1 < PresentWatch::kFrames; ++i) watch.Add(c.frame, c.present, c.presentCpu);
  EXPECT_EQ(watch.verdict(), PresentWatch::Verdict::Undecided);
  watch.Add(c.frame, c.present, c.presentCpu);
  EXPECT_EQ(watch.verdict(), c.verdict);
  // A much shorter frame after the decision must not change it.
  watch.Add(0.0001, 0.0001, 0.0001);
  EXPECT_EQ(watch.verdict(), c.verdict) << "decided once";
}

using V = PresentWatch::Verdict;
// At 60 Hz a refresh takes about 0.0167 s. A long present with little processor time is a wait;
// the same length spent busy is a spin. In the heavy frame the present is short and busy, yet the
// whole frame lasts 0.016 s, so it must not be taken for a display that does not wait.
INSTANTIATE_TEST_SUITE_P(Frames, PresentWatchTest,
                         ::testing::Values(WatchCase{"SleepsUntilTheRefresh", 60, 0.0166, 0.014, 0.0002, V::Waits},
                                           WatchCase{"ReturnsAtOnce", 60, 0.002, 0.0005, 0.0005, V::DoesNotWait},
                                           WatchCase{"UnknownRefreshReturnsAtOnce", 0, 0.004, 0.001, 0.001,
                                                     V::DoesNotWait},
                                           WatchCase{"SpinsUntilTheRefresh", 60, 0.0166, 0.0136, 0.0136, V::Spins},
                                           WatchCase{"HeavyFrameShortBusyPresent", 60, 0.016, 0.001, 0.001, V::Waits}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PresentWatchTest, TheMedianFrameDecidesNotAFewSlowOnes) {
  PresentWatch watch(60);
  // One frame in five takes 0.05 s and the rest 0.001 s, so the median stays at 0.001 s however
  // slow the few are.
  for (int i = 0; i < PresentWatch::kFrames; ++i) watch.Add(i % 5 == 0 ? 0.05 : 0.001, 0.0005, 0.0005);
  EXPECT_EQ(watch.verdict(), PresentWatch::Verdict::DoesNotWait);
}

}  // namespace
}  // namespace oneline
