#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FlowTestSupport.hpp"
#include "flow/LowMemoryHandler.hpp"
#include "flow/Preferences.hpp"
#include "flow/Vibration.hpp"

using namespace game;

using namespace flowtest;
using engine::Prefs;

TEST_F(PlaySceneTest, SplashLoadsThePlaySceneOnTheFirstFrameAtOrAfterSixSeconds) {
  app->LoadSceneImmediately(0);
  auto* splash = app->FindObjectOfType<OneLineSplash>();
  ASSERT_TRUE(splash);
  EXPECT_FLOAT_EQ(splash->loadTime, 6);
  // Frame by frame, the splash's own count of elapsed time decides.
  float elapsed = 0;
  int frames = 0;
  while (true) {
    elapsed += kFrame;
    ++frames;
    app->Step(kFrame);
    // Leaves before the assertions, because in the frame that reaches 6 s the load has already
    // been served and scene 0 is no longer active.
    if (elapsed >= 6) break;
    ASSERT_FALSE(app->sceneLoadPending()) << "at " << elapsed << " s";
    ASSERT_EQ(app->activeSceneIndex(), 0);
  }
  // The request is made in the frame at which 6 s are reached, and served at its end.
  EXPECT_EQ(app->activeSceneIndex(), 1);
  // 6 s is 360 frames, but each float addition rounds, so the sum may fall just short of 6 and
  // need one frame more.
  EXPECT_GE(frames, 360);
  EXPECT_LE(frames, 361);
  EXPECT_EQ(app->targetFrameRate(), 1000);
  RunUntilLoaded();
  EXPECT_EQ(FigureName(), "Figure 0");
}

TEST_F(PlaySceneTest, SplashHonoursAnAuthoredTime) {
  // Registering index 0 again takes the place of the fixture's splash, and the time is set before
  // that splash sees its first frame.
  app->RegisterScene(0, "Splash", [](engine::App& a) {
    a.CreateGameObject("OneLineSplash")->AddComponent<OneLineSplash>()->loadTime = 0.5f;
  });
  app->LoadSceneImmediately(0);
  int frames = 0;
  // The cap of 100 frames ends the loop if the load never comes. Half a second needs 30 frames, or
  // 31 with rounding.
  while (app->activeSceneIndex() == 0 && frames < 100) {
    app->Step(kFrame);
    ++frames;
  }
  EXPECT_EQ(app->activeSceneIndex(), 1);
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 31);
}

TEST_F(FreshProcess, SplashResetsItsCountWhenItAsksForTheLoad) {
  engine::App other;
  int loads = 0;
  // The scene builds nothing and only counts, so loads tells how often it was entered.
  other.RegisterScene(1, "Play", [&loads](engine::App&) { ++loads; });
  auto* go = other.CreateGameObject("OneLineSplash");
  other.KeepAcrossSceneLoads(go);  // kept alive to watch it after the load
  auto* splash = go->AddComponent<OneLineSplash>();
  splash->loadTime = 0.1f;
  float last = 0;
  int frames = 0;
  while (loads == 0 && frames < 20) {
    // Read before the step, so after the loop it holds the count from just before the frame that
    // asked for the load. Adding one frame gives the value that reached the limit.
    last = splash->elapsed();
    other.Step(kFrame);
    ++frames;
  }
  EXPECT_EQ(loads, 1);
  EXPECT_GT(last + kFrame, 0.1f - 1e-6f);
  EXPECT_EQ(splash->elapsed(), 0.0f) << "the count starts over in the frame that asked for the load";
  // Without the reset, this frame would find the count still past 0.1 s and ask for a second load.
  other.Step(kFrame);
  EXPECT_FLOAT_EQ(splash->elapsed(), kFrame);
  EXPECT_EQ(loads, 1);
}

TEST_F(PlaySceneTest, TheCameraShakeJoltsBackAndForthFadesAndSettlesBack) {
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  auto* shaker = M()->shaker.get();
  ASSERT_TRUE(shaker);
  const auto home = shaker->transform()->localPosition;
  shaker->Jelly_shake();
  // The offset from home in every frame of the half second.
  std::vector<engine::Vector2> offsets;
  const double t0 = app->time();
  while (app->time() < t0 + 0.5 - kFrame / 2) {
    Step();
    const auto p = shaker->transform()->localPosition;
    offsets.push_back({p.x - home.x, p.y - home.y});
  }
  ASSERT_EQ(offsets.size(), 30u);
  auto length = [](engine::Vector2 v) { return std::hypot(v.x, v.y); };
  auto farthest = [&](size_t from, size_t to) {
    float most = 0;
    for (size_t i = from; i < to; ++i) most = std::max(most, length(offsets[i]));
    return most;
  };
  // Out to the full strength of 0.2 and never beyond it.
  EXPECT_GT(farthest(0, 30), 0.15f);
  EXPECT_LE(farthest(0, 30), 0.2f + 1e-4f);
  // Back and forth: the offset's side along the first jolt changes again and again.
  const auto first = *std::find_if(offsets.begin(), offsets.end(), [&](auto v) { return length(v) > 0.05f; });
  int sideChanges = 0;
  float lastSide = 1;
  for (auto v : offsets) {
    const float along = v.x * first.x + v.y * first.y;
    if (std::abs(along) < 1e-4f) continue;
    if ((along > 0) != (lastSide > 0)) ++sideChanges;
    lastSide = along;
  }
  // Ten jolts a second: five in the half second (four away from home and the one back), so the
  // side changes three times and the distance from home peaks four times.
  EXPECT_EQ(sideChanges, 3);
  int peaks = 0;
  for (size_t i = 1; i + 1 < offsets.size(); ++i)
    peaks += length(offsets[i]) > length(offsets[i - 1]) && length(offsets[i]) >= length(offsets[i + 1]);
  EXPECT_EQ(peaks, 4);
  // Fading out: the last third stays well inside the first.
  EXPECT_LT(farthest(20, 30), 0.75f * farthest(0, 10));
  // Home at the end of the half second, and it stays there.
  for (int frame = 0; frame < 6; ++frame) {
    const auto p = shaker->transform()->localPosition;
    EXPECT_NEAR(p.x, home.x, 1e-4) << "frame " << frame << " after the shake";
    EXPECT_NEAR(p.y, home.y, 1e-4) << "frame " << frame << " after the shake";
    Step();
  }
}

TEST_F(FreshProcess, LowMemoryDropsQualityAndUnloadsWhileSubscribed) {
  engine::App app;
  auto* go = app.CreateGameObject("LowMemory");
  auto* handler = go->AddComponent<LowMemoryHandler>();
  engine::QualitySettings::SetQualityLevel(int(engine::QualitySettings::names().size()) - 1);
  // This count isn't reset between tests, so the checks compare with its value here and not with
  // zero.
  int unloads = engine::Resources::unloadUnusedAssetsCount();
  engine::Application::RaiseLowMemory();
  EXPECT_NE(engine::QualitySettings::GetQualityLevel(), 0) << "subscribed only from its start";
  app.Step(kFrame);
  EXPECT_TRUE(handler->subscribed());
  engine::Application::RaiseLowMemory();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  EXPECT_EQ(engine::Resources::unloadUnusedAssetsCount(), unloads + 1);
  go->SetActive(false);
  EXPECT_FALSE(handler->subscribed());
  // A level other than 0, so a handler still listening would show itself by lowering it.
  engine::QualitySettings::SetQualityLevel(2);
  engine::Application::RaiseLowMemory();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(engine::Resources::unloadUnusedAssetsCount(), unloads + 1);
}

TEST_F(FreshProcess, VibrationRecordsEachDurationInOrder) {
  Vibration::Vibrate(150);
  Vibration::Vibrate(200);
  // Zero is recorded and logged like the other durations, not dropped.
  Vibration::Vibrate(0);
  EXPECT_EQ(sdk::Vibrator::GetSystemService().durations(), (std::vector<int64_t>{150, 200, 0}));
  EXPECT_EQ(engine::Debug::Count("Vibrate 150 ms"), 1);
  EXPECT_EQ(engine::Debug::Count("Vibrate 0 ms"), 1);
}
