/*
 * Drives the running game with JSON scripts and checks what the two stored switches do to line
 * colours, outcome marks, the camera and the hint button. Start writes the preferences and presses
 * ReplayButton; Prefix then turns a level's hint route into a partial or whole stroke, so one test
 * can fail a level and go on to complete it. Movement is measured by stepping frames by hand and
 * keeping the extreme value, because a script gives back just an error text.
 */
#include "board/OneLineLevel.hpp"
#include "engine/Rendering.hpp"
#include "engine/UI.hpp"
#include "flow/OneLineManager.hpp"
#include "presentation/AccessibleFeedback.hpp"
#include "presentation/OneLineAudio.hpp"
#include "tests/scenes/GameHarness.hpp"

using namespace game;

// The accessibility switches of the settings panel: stored, off by default, and what each changes.
namespace {

// `length` counts for nothing when `whole` is set, which is why callers pass 0 there. The route
// follows useSpline, so the stroke runs along the path the hint holds for that setting.
std::string Prefix(const LevelFile& level, float length, bool whole) {
  const auto& route = level.hint->Route(level.useSpline);
  engine::Json pts = engine::Json::array();
  if (whole)
    for (auto p : route) pts.push_back({p.x, p.y});
  else
    pts = RoutePrefix(route, length);
  return engine::Json{{"stroke", pts}, {"spacing", 0.1}}.dump();
}

std::string SwitchSprite(GameHarness& h, const char* button) {
  engine::GameObject* go = h.app.Find(button);
  auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
  return image ? image->sprite.name : "(none)";
}

void Start(GameHarness& h, int colorBlind, int reducedMotion) {
  engine::Json prefs = {{"prefs", {{"FirstTimeTutorial", 1}}}};
  // A negative argument leaves the key out, so the test sees the default; 0 stores an explicit
  // off. The two are different inputs even where they should look the same.
  if (colorBlind >= 0) prefs["prefs"]["ColorBlindFeedback"] = colorBlind;
  if (reducedMotion >= 0) prefs["prefs"]["ReducedMotion"] = reducedMotion;
  ASSERT_EQ(h.Run("[" + prefs.dump() + R"(, {"wait": 0.2}, {"press": "ReplayButton"}, {"wait": 0.5}])"), "");
}

TEST(Accessibility, BothSwitchesAreOffByDefaultAndStoredWhenPressed) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  Start(h, -1, -1);
  ASSERT_EQ(h.Run(R"([{"press": "SettingsButton"}, {"wait": 0.5}])"), "");
  for (auto [button, key] :
       {std::pair{"ColorBlindButton", "ColorBlindFeedback"}, std::pair{"ReducedMotionButton", "ReducedMotion"}}) {
    EXPECT_EQ(SwitchSprite(h, button), "switch_off") << button;
    // The fallback of -1 tells a missing key from a stored 0, which the switch's sprite cannot
    // show.
    EXPECT_EQ(h.Pref(key, -1), -1) << key << " is not written until pressed";
    ASSERT_EQ(h.Run(std::string(R"([{"press": ")") + button + R"("}])"), "");
    EXPECT_EQ(h.Pref(key), 1);
    EXPECT_EQ(SwitchSprite(h, button), "switch_on");
    ASSERT_EQ(h.Run(std::string(R"([{"press": ")") + button + R"("}])"), "");
    EXPECT_EQ(h.Pref(key), 0);
    EXPECT_EQ(SwitchSprite(h, button), "switch_off");
  }
}

struct Mode {
  const char* name;
  int on;
};

class ColorBlindFeedback : public testing::TestWithParam<Mode> {};

TEST_P(ColorBlindFeedback, OutcomesTakeSafeColoursAndShapesOnlyWhenOn) {
  const bool on = GetParam().on == 1;
  GameHarness h;
  ASSERT_TRUE(h.game);
  Start(h, GetParam().on, -1);
  const LevelFile& level = *h.game->levels()[0].figure;
  OneLineLevel* figure = OneLineManager::inst->level.get();
  ASSERT_NE(figure, nullptr);

  ASSERT_EQ(h.Run("[" + Prefix(level, 2, false) + R"(, {"frames": 1}])"), "");  // lifted early: failed
  engine::Color failed = figure->paths[0].lineDraw->colorGradient.Evaluate(0.5f);
  // With the switch off, the expected colour comes from the level's own gradient at its midpoint,
  // so the check does not depend on how that level is coloured.
  EXPECT_EQ(failed, on ? AccessibleFeedback::kSafeFail : level.failLineGradient.Evaluate(0.5f));
  EXPECT_EQ(h.Active("FailMark"), on);
  // The mark must outlast one frame plus 0.2 s and be gone 0.3 s later, so its life has to end
  // somewhere between about 0.2 and 0.5 s.
  ASSERT_EQ(h.Run(R"([{"wait": 0.2}])"), "");
  EXPECT_EQ(h.Active("FailMark"), on) << "kept in sight a little past the restart";
  ASSERT_EQ(h.Run(R"([{"wait": 0.3}])"), "");
  EXPECT_FALSE(h.Active("FailMark"));

  ASSERT_EQ(h.Run("[" + Prefix(level, 0, true) + R"(, {"frames": 1}])"), "");
  ASSERT_TRUE(figure->allCompleted);
  engine::Color done = figure->paths[0].lineDraw->colorGradient.Evaluate(0.5f);
  EXPECT_EQ(done, on ? AccessibleFeedback::kSafeComplete : level.completeLineGradient.Evaluate(0.5f));
  EXPECT_EQ(h.Active("CompleteMark"), on);
}

INSTANTIATE_TEST_SUITE_P(OffAndOn, ColorBlindFeedback, testing::Values(Mode{"Off", 0}, Mode{"On", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class ReducedMotion : public testing::TestWithParam<Mode> {};

TEST_P(ReducedMotion, NoShakeNoZoomNoPulseOnlyWhenOn) {
  const bool on = GetParam().on == 1;
  GameHarness h;
  ASSERT_TRUE(h.game);
  Start(h, -1, GetParam().on);
  const LevelFile& level = *h.game->levels()[0].figure;
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const engine::Vector3 rest = cam->transform()->localPosition;

  // The hint button's pulse comes every 2.5 s.
  engine::Transform* hint = h.app.Find("HintButton")->transform();
  float largest = 0;
  // 200 frames at 1/60 s are about 3.3 s, longer than one 2.5 s period, so a pulse falls inside
  // the window wherever it starts.
  for (int i = 0; i < 200; ++i) {
    h.app.Step(1 / 60.f);
    largest = std::max(largest, hint->localScale.x);
  }
  EXPECT_EQ(largest > 1.01f, !on) << "hint button scale reached " << largest;

  // No wait follows the stroke, because the shake has to be caught in the 20 frames (a third of a
  // second) stepped below.
  ASSERT_EQ(h.Run("[" + Prefix(level, 2, false) + "]"), "");  // a lift shakes the camera
  float moved = 0;
  for (int i = 0; i < 20; ++i) {
    h.app.Step(1 / 60.f);
    moved = std::max(moved, engine::Vector3::Distance(cam->transform()->localPosition, rest));
  }
  EXPECT_EQ(moved > 0.01f, !on) << "camera moved " << moved;
  // Lets the shake and the failed try run out before the camera size is taken as the base for the
  // zoom.
  ASSERT_EQ(h.Run(R"([{"wait": 0.6}])"), "");

  const float size = cam->orthographicSize;
  ASSERT_EQ(h.Run("[" + Prefix(level, 0, true) + "]"), "");
  float farthest = 0;
  for (int i = 0; i < 60; ++i) {
    h.app.Step(1 / 60.f);
    farthest = std::max(farthest, std::abs(cam->orthographicSize - size));
  }
  // A level whose two camera sizes are equal has nothing to zoom, so movement is expected just
  // where they differ.
  EXPECT_EQ(farthest > 0.01f, !on && level.cameraSizeComp != level.cameraSize) << "zoomed by " << farthest;
  ASSERT_EQ(h.Run(R"([{"wait": 1.5}])"), "");
  EXPECT_TRUE(h.Active("CompletePanel")) << "the sequence keeps its times";
}

INSTANTIATE_TEST_SUITE_P(OffAndOn, ReducedMotion, testing::Values(Mode{"Off", 0}, Mode{"On", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// How far the hint button's scale moves over `frames` frames.
float PulseSpan(GameHarness& h, int frames) {
  // Tracks both ends from the current scale, so a button that does not move gives 0 whatever size
  // it rests at.
  engine::Transform* hint = h.app.Find("HintButton")->transform();
  float least = hint->localScale.x, most = least;
  for (int i = 0; i < frames; ++i) {
    h.app.Step(1 / 60.f);
    least = std::min(least, hint->localScale.x);
    most = std::max(most, hint->localScale.x);
  }
  return most - least;
}

TEST(Accessibility, EachSwitchClicksAndReducedMotionStillsThePulseAtOnce) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  Start(h, -1, -1);
  ASSERT_EQ(h.Run(R"([{"press": "SettingsButton"}, {"wait": 0.5}])"), "");
  OneLineAudio* audio = OneLineAudio::inst.get();
  ASSERT_NE(audio, nullptr);
  engine::AudioSource* sound = audio->soundSource.get();
  ASSERT_NE(sound, nullptr);
  ASSERT_TRUE(audio->click);
  // ReducedMotionButton comes last and is pressed once, which leaves reduced motion on for the
  // pulse check after the loop.
  for (const char* button : {"ColorBlindButton", "ReducedMotionButton"}) {
    // Without clearing, back() could still be the click of an earlier press.
    sound->ClearOneShots();
    ASSERT_EQ(h.Run(std::string(R"([{"press": ")") + button + R"("}])"), "");
    ASSERT_FALSE(sound->oneShots().empty()) << button;
    EXPECT_EQ(sound->oneShots().back().clip, audio->click->name) << button;
  }
  // Reduced motion is on now, with the level up: the pulse stops without a new load, and comes back
  // when the switch goes off again.
  h.app.Step(1 / 60.f);
  EXPECT_LT(PulseSpan(h, 200), 1e-4f) << "still while the level is up";
  ASSERT_EQ(h.Run(R"([{"press": "ReducedMotionButton"}])"), "");
  EXPECT_GT(PulseSpan(h, 200), 0.01f) << "pulsing again";
}

}  // namespace
