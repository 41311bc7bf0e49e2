#include "app/headless/Offscreen.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/Rendering.hpp"
#include "flow/OneLineManager.hpp"
#include "tests/scenes/GameHarness.hpp"

using namespace game;

// A lift fails and restarts after 0.1 s as ever, and the broken line stays in sight a little
// longer: a copy in the failure colour fades out over 0.3 s.
namespace {

std::vector<engine::LineRenderer*> BrokenLines(GameHarness& h) {
  std::vector<engine::LineRenderer*> out;
  h.app.ForEachObject([&](engine::GameObject& go) {
    if (go.name == "BrokenLine" && !go.destroyPending && go.activeInHierarchy())
      out.push_back(go.GetComponent<engine::LineRenderer>());
  });
  return out;
}

TEST(BrokenLineFade, ALiftLeavesTheBrokenLineFadingAfterTheRestart) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(R"([{"prefs": {"FirstTimeTutorial": 1}}, {"wait": 0.2}, {"press": "ReplayButton"}, {"wait": 0.4}])"),
            "");
  const LevelFile& level = *h.game->levels()[0].figure;
  const auto& route = level.hint->Route(level.useSpline);
  engine::Json pts = RoutePrefix(route, 3);
  ASSERT_EQ(h.Run(engine::Json::array({{{"stroke", pts}}}).dump()), "");
  OneLineLevel* figure = OneLineManager::inst->level.get();
  ASSERT_FALSE(h.State()["figure"]["isUpdating"].get<bool>());
  auto broken = BrokenLines(h);
  ASSERT_FALSE(broken.empty());
  EXPECT_EQ(broken[0]->colorGradient.Evaluate(0.5f), figure->failLineGradient.Evaluate(0.5f));

  ASSERT_EQ(h.Run(R"([{"wait": 0.15}])"), "");
  // Restarted on time: the figure's own lines are cleared and it takes input again.
  auto s = h.State();
  EXPECT_TRUE(s["figure"]["isUpdating"].get<bool>());
  EXPECT_EQ(s["figure"]["traced"], engine::Json::array());
  broken = BrokenLines(h);
  ASSERT_FALSE(broken.empty()) << "the broken line is still in sight";
  float alpha = broken[0]->colorGradient.Evaluate(0.5f).a;
  EXPECT_GT(alpha, 0.3f);
  EXPECT_LT(alpha, 0.7f);
  // And it shows on screen in the failure colour, faded.
  oneline::Offscreen shot(540, 960);
  h.app.SetScreenSize({540, 960});
  shot.Render(h.app);
  // Half-way along the broken line, away from the corner dots at its ends.
  auto* line = broken[0];
  int i = line->positionCount() / 2 - 1;
  ASSERT_GE(i, 0);
  engine::Vector3 mid =
      line->positionCount() == 2 ? (line->GetPosition(0) + line->GetPosition(1)) * 0.5f : line->GetPosition(i + 1);
  engine::Color px = shot.PixelAt(engine::Camera::main()->WorldToScreenPoint(mid).xy());
  EXPECT_GT(px.r, px.g + 0.1f) << px.ToHex();

  ASSERT_EQ(h.Run(R"([{"wait": 0.2}])"), "");
  EXPECT_TRUE(BrokenLines(h).empty());
}

}  // namespace
