/*
 * Checks that a frame is handed to the renderer only if something drawn has changed since the last
 * one. The fixture builds a small scene and steps it until it is settled; the parameterised test
 * then applies a single cause, steps once and compares the app's own flag with the number of
 * Render calls. One more step must then be quiet again. A separate test counts the frames drawn
 * while a tween runs and after it has ended.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/TweenShortcuts.hpp"
#include "engine/App.hpp"
#include "engine/DebugLines.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"
#include "engine/Tween.hpp"
#include "engine/Tweens.hpp"
#include "engine/UI.hpp"

namespace engine {
namespace {

constexpr float kFrame = 1 / 60.f;

class CountingRenderer : public RenderBackend {
 public:
  void Render(App&) override { ++frames; }
  int frames = 0;
};

// A scene with a camera, a line, a sprite and a canvas text, settled so that nothing changes.
class FrameChangedTest : public ::testing::Test {
 public:
  FrameChangedTest() {
    Debug::SetQuiet(true);
    app.RegisterScene(0, "Scene", [](App&) {});
    app.CreateGameObject("Main Camera")->AddComponent<Camera>();
    line = app.CreateGameObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 1, 0}});
    sprite = app.CreateGameObject("Sprite")->AddComponent<SpriteRenderer>();
    sprite->sprite.name = "star";
    GameObject* canvas = app.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* label = app.CreateGameObject("Label", canvas);
    label->AddComponent<RectTransform>();
    text = label->AddComponent<Text>();
    text->text = "Level 1";
    app.SetRenderer(&renderer);
    // Building the scene is itself a change. These steps use it up, so that the next step of a
    // test sees nothing but that test's cause.
    app.Step(kFrame);
    app.Step(kFrame);
  }
  // Public because the Cause functions are lambdas outside the class and reach the scene through a
  // reference to the fixture.
  App app;
  CountingRenderer renderer;
  LineRenderer* line;
  SpriteRenderer* sprite;
  Text* text;
};

// One change to the settled scene, and whether it has to lead to a draw.
struct Cause {
  const char* name;
  std::function<void(FrameChangedTest&)> apply;
  bool changed;
};

// googletest finds this by argument lookup and prints the name in its messages; otherwise it would
// dump the bytes of the struct.
void PrintTo(const Cause& c, std::ostream* os) { *os << c.name; }

class FrameChangedCauseTest : public FrameChangedTest, public ::testing::WithParamInterface<Cause> {};

TEST_P(FrameChangedCauseTest, TheNextFrameIsDrawnOnlyWhenSomethingDrawnChanged) {
  // The fixture's own steps have already drawn, so the test counts from here and not from zero.
  int before = renderer.frames;
  GetParam().apply(*this);
  app.Step(kFrame);
  EXPECT_EQ(app.frameChanged(), GetParam().changed);
  EXPECT_EQ(renderer.frames - before, GetParam().changed ? 1 : 0);
  // A touch put in by TouchBegan stays in the list until it is removed here, and would otherwise
  // still be present in the last step. Taking it out must not count as a change.
  app.input().touches.clear();
  app.Step(kFrame);  // and the frame after is kept again
  EXPECT_FALSE(app.frameChanged());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameChangedCauseTest,
    ::testing::Values(
        Cause{"Nothing", [](FrameChangedTest&) {}, false},
        Cause{"LinePointMoved",
              [](FrameChangedTest& t) {
                t.line->SetPosition(1, {2, 1, 0});
              },
              true},
        Cause{"LineRecoloured",
              [](FrameChangedTest& t) {
                t.line->colorGradient = Gradient(Color{1, 0, 0, 1});
              },
              true},
        Cause{"SpriteMoved", [](FrameChangedTest& t) { t.sprite->transform()->localPosition.x += 0.01f; }, true},
        Cause{"SpriteHidden", [](FrameChangedTest& t) { t.sprite->gameObject()->SetActive(false); }, true},
        Cause{"TextChanged", [](FrameChangedTest& t) { t.text->text = "Level 2"; }, true},
        Cause{"TextFaded", [](FrameChangedTest& t) { t.text->color.a = 0.5f; }, true},
        Cause{"CameraZoomed", [](FrameChangedTest&) { Camera::main()->orthographicSize = 6; }, true},
        Cause{"DebugLine",
              [](FrameChangedTest& t) {
                t.app.debugLines().Add({}, {1, 0, 0}, {}, 1, t.app.time(), t.app.frameCount());
              },
              true},
        Cause{"ScreenResized",
              [](FrameChangedTest& t) {
                t.app.SetScreenSize({800, 600});
              },
              true},
        Cause{"TouchBegan",
              [](FrameChangedTest& t) {
                t.app.input().touches = {{0, {10, 10}, {}, TouchPhase::Began}};
              },
              true},
        Cause{"SceneLoaded", [](FrameChangedTest& t) { t.app.LoadScene(0); }, true},
        Cause{"RedrawAsked", [](FrameChangedTest& t) { t.app.RequestRedraw(); }, true},
        // A change that leaves every drawn value as it was draws nothing.
        Cause{"SameValueSetAgain", [](FrameChangedTest& t) { t.text->text = "Level 1"; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameChangedTest, ARunningTweenDrawsEveryFrameUntilItEnds) {
  Transform* t = sprite->transform();
  LocalMoveTo(t, Vector3{1, 0, 0}, 0.1f);
  int drawn = 0;
  // Twelve steps last 0.2 s, twice as long as the tween, so the later six check that drawing stops
  // when it ends.
  for (int i = 0; i < 12; ++i) {
    app.Step(kFrame);
    // The flag adds 1 for a drawn frame and 0 for a kept one.
    drawn += app.frameChanged();
  }
  EXPECT_EQ(drawn, 6);  // 0.1 s of frames at 60 per second
}

}  // namespace
}  // namespace engine
