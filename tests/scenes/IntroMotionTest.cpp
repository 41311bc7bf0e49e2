/*
 * Checks the timed motion of the splash and of the hard-level intro by sampling rotation, scale
 * and alpha at chosen moments. The helpers look an object up by name on each call, so a value is
 * the one of the current frame, and the scripted waits between samples set the timing.
 */
#include "engine/Rendering.hpp"
#include "engine/UI.hpp"
#include "tests/scenes/GameHarness.hpp"

using namespace game;

// The splash and the hard-level intro move through the motion components and sound their cue.
namespace {

// Like the two helpers below, returns -1 when the object is not found, so a missing name does not
// crash the test.
float ZRotation(GameHarness& h, const char* name) {
  engine::GameObject* go = h.app.Find(name);
  return go ? go->transform()->localEulerAngles.z : -1;
}
float ScaleX(GameHarness& h, const char* name) {
  engine::GameObject* go = h.app.Find(name);
  return go ? go->transform()->localScale.x : -1;
}
float ImageAlpha(GameHarness& h, const char* name) {
  engine::GameObject* go = h.app.Find(name);
  auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
  return image ? image->color.a : -1;
}

TEST(IntroMotion, TheSplashSpinnerTurnsAndTheLogoGrowsIn) {
  GameHarness h(0);
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"frames": 2}])"), "");
  float before = ZRotation(h, "SplashSpinner");
  EXPECT_LT(ScaleX(h, "SplashLogo"), 0.9f);
  ASSERT_EQ(h.Run(R"([{"frames": 10}])"), "");
  // The absolute difference accepts a turn in either direction; 10 frames are a sixth of a second,
  // so over 30 degrees means more than 180 degrees a second.
  EXPECT_GT(std::fabs(ZRotation(h, "SplashSpinner") - before), 30.0f);
  ASSERT_EQ(h.Run(R"([{"wait": 1.0}])"), "");
  EXPECT_NEAR(ScaleX(h, "SplashLogo"), 1.0f, 1e-3f);
  // The pictures are real ones, not the blank fallback.
  for (const char* name : {"SplashBackground", "SplashLogo", "SplashSpinner"}) {
    auto* image = h.app.Find(name)->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr) << name;
    EXPECT_FALSE(image->sprite.empty()) << name;
  }
}

TEST(IntroMotion, TheHardIntroPunchesInPlaysItsCueAndFadesBeforeInputOpens) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  int hard = -1;
  // The search stops at the first hard level in the catalogue, so the test does not depend on
  // where that level stands.
  for (size_t i = 0; i < h.game->levels().size() && hard < 0; ++i)
    if (h.game->levels()[i].entry.isHardLevel) hard = int(i);
  ASSERT_GE(hard, 0);
  // The preferences are written first and Replay is pressed afterwards, so that the play scene
  // starts again on the hard level. Setting FirstTimeTutorial to 1 keeps the tutorial panel away.
  engine::Json prefs = {{"prefs", {{"OneLineLevel", hard}, {"FirstTimeTutorial", 1}}}};
  ASSERT_EQ(h.Run("[" + prefs.dump() + R"(, {"wait": 0.2}, {"press": "ReplayButton"}])"), "");
  // Times from here on count from the intro's first frame.
  for (int i = 0; i < 30 && !h.Active("HardLevelAnimation"); ++i) h.app.Step(1 / 60.f);
  ASSERT_TRUE(h.Active("HardLevelAnimation"));
  EXPECT_LT(ScaleX(h, "HardLevelCard"), 0.6f);
  ASSERT_EQ(h.Run(R"([{"wait": 0.5}])"), "");
  EXPECT_NEAR(ScaleX(h, "HardLevelCard"), 1.0f, 1e-3f);
  EXPECT_EQ(h.State()["audio"]["sound"]["clip"], "hardLevel");
  EXPECT_NEAR(ImageAlpha(h, "HardLevelCard"), 1.0f, 1e-3f);
  // This is 0.5 + 2.42 = 2.92 s into the intro: almost transparent but still active, with input
  // closed. The last 0.1 s passes the 3 s mark, where the intro is gone and input is open.
  ASSERT_EQ(h.Run(R"([{"wait": 2.42}])"), "");
  ASSERT_TRUE(h.Active("HardLevelAnimation"));
  EXPECT_LT(ImageAlpha(h, "HardLevelCard"), 0.05f);
  EXPECT_LT(ImageAlpha(h, "HardLevelAnimation"), 0.02f);
  EXPECT_FALSE(h.State()["figure"]["isUpdating"].get<bool>());
  ASSERT_EQ(h.Run(R"([{"wait": 0.1}])"), "");
  EXPECT_FALSE(h.Active("HardLevelAnimation"));
  EXPECT_TRUE(h.State()["figure"]["isUpdating"].get<bool>());
}

}  // namespace
