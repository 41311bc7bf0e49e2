#include "engine/Rendering.hpp"
#include "engine/UI.hpp"
#include "tests/scenes/GameHarness.hpp"

using namespace game;

// Holding any control shows it: the control shrinks to 0.95 while the finger is down on it and
// is back at its size once the finger lifts.
namespace {

struct Case {
  const char* control;
  const char* opens;  // what has to be open for the control to be on screen, or nullptr
};

class PressFeedbackOn : public testing::TestWithParam<Case> {};

TEST_P(PressFeedbackOn, TheHeldControlScalesTo95PercentAndBack) {
  const Case c = GetParam();
  GameHarness h;
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"prefs": {"FirstTimeTutorial": 1}}, {"wait": 0.2}, {"press": "ReplayButton"}, {"wait": 0.5}])"),
            "");
  if (c.opens) {
    ASSERT_EQ(h.Run(std::string(R"([{"press": ")") + c.opens + R"("}, {"wait": 1.2}])"), "");
  }
  engine::GameObject* go = h.app.Find(c.control);
  ASSERT_NE(go, nullptr) << c.control;
  float rest = go->transform()->localScale.x;
  engine::Vector2 screen = go->GetComponent<engine::RectTransform>()->ScreenRect().center();
  engine::Vector3 world = engine::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
  engine::Json at = {world.x, world.y};
  ASSERT_EQ(h.Run(engine::Json::array({{{"touch", "began"}, {"at", at}}, {{"frames", 3}}}).dump()), "");
  EXPECT_NEAR(go->transform()->localScale.x, rest * 0.95f, 1e-4f) << c.control << " while held";
  EXPECT_NEAR(go->transform()->localScale.y, rest * 0.95f, 1e-4f);
  // A finger that slides off and lifts elsewhere clicks nothing, and the control comes back.
  ASSERT_EQ(
      h.Run(engine::Json::array({{{"touch", "ended"}, {"at", {world.x + 40, world.y + 40}}}, {{"frames", 2}}}).dump()),
      "");
  EXPECT_NEAR(go->transform()->localScale.x, rest, 1e-4f) << c.control << " after release";
}

// On the desktop the control under the mouse is a shade darker, the one held darker still; each
// comes back to its own colour.
TEST_P(PressFeedbackOn, TheControlShadesUnderTheMouseAndMoreWhileHeld) {
  const Case c = GetParam();
  GameHarness h;
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"prefs": {"FirstTimeTutorial": 1}}, {"wait": 0.2}, {"press": "ReplayButton"}, {"wait": 0.5}])"),
            "");
  if (c.opens) {
    ASSERT_EQ(h.Run(std::string(R"([{"press": ")") + c.opens + R"("}, {"wait": 1.2}])"), "");
  }
  engine::GameObject* go = h.app.Find(c.control);
  ASSERT_NE(go, nullptr) << c.control;
  auto* image = go->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  const engine::Color rest = image->color;
  const float restSum = rest.r + rest.g + rest.b;
  engine::Vector2 screen = go->GetComponent<engine::RectTransform>()->ScreenRect().center();
  h.app.input().mouseOver = true;
  h.app.input().mousePosition = screen;
  ASSERT_EQ(h.Run(R"([{"frames": 2}])"), "");
  const float hoverSum = image->color.r + image->color.g + image->color.b;
  EXPECT_LT(hoverSum, restSum - 0.05f) << c.control << " under the mouse";
  h.app.input().mousePosition = {1, 1};
  ASSERT_EQ(h.Run(R"([{"frames": 2}])"), "");
  EXPECT_EQ(image->color, rest) << c.control << " once the mouse has moved on";
  engine::Vector3 world = engine::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
  ASSERT_EQ(h.Run(engine::Json::array({{{"touch", "began"}, {"at", {world.x, world.y}}}, {{"frames", 2}}}).dump()), "");
  EXPECT_LT(image->color.r + image->color.g + image->color.b, hoverSum - 0.05f) << c.control << " while held";
  h.app.input().mouseOver = false;
  ASSERT_EQ(
      h.Run(engine::Json::array({{{"touch", "ended"}, {"at", {world.x + 40, world.y + 40}}}, {{"frames", 2}}}).dump()),
      "");
  EXPECT_EQ(image->color, rest) << c.control << " after release";
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfControl, PressFeedbackOn,
                         testing::Values(Case{"ReplayButton", nullptr}, Case{"SkipButton", nullptr},
                                         Case{"SettingsButton", nullptr}, Case{"ShopButton", nullptr},
                                         Case{"MusicButton", "SettingsButton"},
                                         Case{"SettingsCloseButton", "SettingsButton"}, Case{"LineSkin2", "ShopButton"},
                                         Case{"ShopCloseButton", "ShopButton"}),
                         [](const auto& info) { return std::string(info.param.control); });

}  // namespace
