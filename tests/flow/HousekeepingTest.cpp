#include <gtest/gtest.h>

#include <cmath>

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
    if (elapsed >= 6) break;
    ASSERT_FALSE(app->sceneLoadPending()) << "at " << elapsed << " s";
    ASSERT_EQ(app->activeSceneIndex(), 0);
  }
  // The request is made in the frame at which 6 s are reached, and served at its end.
  EXPECT_EQ(app->activeSceneIndex(), 1);
  EXPECT_GE(frames, 360);
  EXPECT_LE(frames, 361);
  EXPECT_EQ(app->targetFrameRate(), 1000);
  RunUntilLoaded();
  EXPECT_EQ(FigureName(), "Figure 0");
}

TEST_F(PlaySceneTest, SplashHonoursAnAuthoredTime) {
  app->RegisterScene(0, "Splash", [](engine::App& a) {
    a.CreateGameObject("OneLineSplash")->AddComponent<OneLineSplash>()->loadTime = 0.5f;
  });
  app->LoadSceneImmediately(0);
  int frames = 0;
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
  other.RegisterScene(1, "Play", [&loads](engine::App&) { ++loads; });
  auto* go = other.CreateGameObject("OneLineSplash");
  other.KeepAcrossSceneLoads(go);  // kept alive to watch it after the load
  auto* splash = go->AddComponent<OneLineSplash>();
  splash->loadTime = 0.1f;
  float last = 0;
  int frames = 0;
  while (loads == 0 && frames < 20) {
    last = splash->elapsed();
    other.Step(kFrame);
    ++frames;
  }
  EXPECT_EQ(loads, 1);
  EXPECT_GT(last + kFrame, 0.1f - 1e-6f);
  EXPECT_EQ(splash->elapsed(), 0.0f) << "the count starts over in the frame that asked for the load";
  other.Step(kFrame);
  EXPECT_FLOAT_EQ(splash->elapsed(), kFrame);
  EXPECT_EQ(loads, 1);
}

TEST_F(PlaySceneTest, TheCameraShakeMovesTheCameraAndSettlesBack) {
  Prefs::SetInt("FirstTimeTutorial", 1);
  LoadPlay();
  auto* shaker = M()->shaker.get();
  ASSERT_TRUE(shaker);
  auto home = shaker->transform()->localPosition;
  shaker->Jelly_shake();
  float farthest = 0;
  double t0 = app->time();
  while (app->time() < t0 + 0.5 - kFrame) {
    Step();
    auto p = shaker->transform()->localPosition;
    farthest = std::max(farthest, std::hypot(p.x - home.x, p.y - home.y));
  }
  EXPECT_GT(farthest, 0.01f);
  EXPECT_LE(farthest, 0.2f * 1.75f);
  RunFor(0.1);
  auto p = shaker->transform()->localPosition;
  EXPECT_NEAR(p.x, home.x, 1e-4);
  EXPECT_NEAR(p.y, home.y, 1e-4);
}

TEST_F(FreshProcess, LowMemoryDropsQualityAndUnloadsWhileSubscribed) {
  engine::App app;
  auto* go = app.CreateGameObject("LowMemory");
  auto* handler = go->AddComponent<LowMemoryHandler>();
  engine::QualitySettings::SetQualityLevel(int(engine::QualitySettings::names().size()) - 1);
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
  engine::QualitySettings::SetQualityLevel(2);
  engine::Application::RaiseLowMemory();
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(engine::Resources::unloadUnusedAssetsCount(), unloads + 1);
}

TEST_F(FreshProcess, VibrationRecordsEachDurationInOrder) {
  Vibration::Vibrate(150);
  Vibration::Vibrate(200);
  Vibration::Vibrate(0);
  EXPECT_EQ(sdk::Vibrator::GetSystemService().durations(), (std::vector<int64_t>{150, 200, 0}));
  EXPECT_EQ(engine::Debug::Count("Vibrate 150 ms"), 1);
  EXPECT_EQ(engine::Debug::Count("Vibrate 0 ms"), 1);
}
