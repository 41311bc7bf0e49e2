/*
 * Plays one stroke per line skin and outcome, draws the result offscreen and compares pixels along
 * the drawn lines with the gradient the figure holds for that outcome. The skin goes in through
 * the prefs before the replay press, so the reloaded scene builds its figure with it; the figure
 * and its gradients are read only after that. The stroke comes from the first level's hint route,
 * whole for a completion and cut short for a failure.
 */
#include "app/headless/Offscreen.hpp"
#include "board/OneLineCorner.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/Rendering.hpp"
#include "flow/OneLineManager.hpp"
#include "presentation/ShopCatalogue.hpp"
#include "tests/scenes/GameHarness.hpp"

using namespace game;

// Completion and failure read the same under every line skin: the pixels of the drawn lines take
// the figure's completion or failure colour whatever the material.
namespace {

enum class Outcome { Complete, Fail };

struct Case {
  size_t skin;
  Outcome outcome;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << DefaultShopCatalogue().lineSkins[c.skin].name << (c.outcome == Outcome::Complete ? " complete" : " fail");
}

std::vector<Case> AllCases() {
  std::vector<Case> out;
  for (size_t i = 0; i < DefaultShopCatalogue().lineSkins.size(); ++i)
    for (Outcome o : {Outcome::Complete, Outcome::Fail}) out.push_back({i, o});
  return out;
}

bool Near(engine::Color c, engine::Color want) {
  auto d = [](float a, float b) { return std::abs(a - b) * 255; };
  return d(c.r, want.r) < 48 && d(c.g, want.g) < 48 && d(c.b, want.b) < 48;
}

class FeedbackColours : public testing::TestWithParam<Case> {};

TEST_P(FeedbackColours, TheDrawnLinesShowTheFeedbackColourUnderEveryMaterial) {
  const Case c = GetParam();
  GameHarness h;
  ASSERT_TRUE(h.game);
  constexpr int W = 540, H = 960;
  h.app.SetScreenSize({float(W), float(H)});
  engine::Json prefs = {{"prefs", {{"LineColorShop", int(c.skin)}, {"FirstTimeTutorial", 1}}}};
  ASSERT_EQ(h.Run("[" + prefs.dump() + R"(, {"wait": 0.2}, {"press": "ReplayButton"}, {"wait": 0.5}])"), "");
  OneLineLevel* figure = OneLineManager::inst->level.get();
  ASSERT_NE(figure, nullptr);
  const auto& skin = DefaultShopCatalogue().lineSkins[c.skin];
  ASSERT_EQ(figure->paths[0].lineDraw->material, skin.material) << "the skin is on the figure";

  const LevelFile& level = *h.game->levels()[0].figure;
  const auto& route = level.hint->points.empty() ? level.hint->spline : level.hint->points;
  // A failure lifts after some 4 units of the route, well before its end.
  engine::Json pts = engine::Json::array();
  // For a route (0, 0), (3, 0), (3, 3), length 4 uses up the first edge and a third of the second,
  // so the stroke ends at (3, 1).
  if (c.outcome == Outcome::Fail)
    pts = RoutePrefix(route, 4);
  else
    for (auto p : route) pts.push_back({p.x, p.y});
  ASSERT_EQ(h.Run(engine::Json::array({{{"stroke", pts}, {"spacing", 0.1}, {"lift", true}}}).dump()), "");
  const engine::Gradient& want =
      c.outcome == Outcome::Complete ? figure->completeLineGradient : figure->failLineGradient;
  // Checked before any pixel, so that a mismatch further down points at the drawing and not at the
  // gradient chosen.
  ASSERT_EQ(figure->paths[0].lineDraw->colorGradient, want);

  oneline::Offscreen shot(W, H);
  ASSERT_TRUE(shot.ok()) << shot.error();
  shot.Render(h.app);
  engine::Camera* cam = engine::Camera::main();
  engine::Vector3 tip{pts.back()[0].get<float>(), pts.back()[1].get<float>(), 0};
  int sampled = 0, wrong = 0;
  for (const LinePath& path : figure->paths) {
    const engine::LineRenderer* line = path.lineDraw.get();
    for (int i = 0; line && i + 1 < line->positionCount(); ++i)
      for (float u : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}) {
        engine::Vector3 mid = line->GetPosition(i) + (line->GetPosition(i + 1) - line->GetPosition(i)) * u;
        if (engine::Vector3::Distance(mid, tip) < 1.2f) continue;  // the pencil sits there
        bool onCorner = false;                                     // the corner dots lie over the line ends
        for (const auto& corner : figure->corners)
          onCorner = onCorner || (corner && engine::Vector3::Distance(mid, corner->transform()->position()) < 0.8f);
        if (onCorner) continue;
        engine::Color px = shot.PixelAt(cam->WorldToScreenPoint(mid).xy());
        ++sampled;
        bool ok = false;
        // A match anywhere on the gradient counts, since the sample's own place along it is not
        // worked out.
        for (float t = 0; t <= 1.0f; t += 0.05f) ok = ok || Near(px, want.Evaluate(t));
        if (!ok) ++wrong;
        EXPECT_TRUE(ok) << skin.name << " segment " << i << " pixel " << px.ToHex() << " wants "
                        << want.Evaluate(0).ToHex();
        // The fourth bad pixel ends the case, which has failed by then; more would only repeat the
        // message.
        if (wrong > 3) return;
      }
  }
  // Without this, a figure whose samples were all skipped would pass.
  EXPECT_GT(sampled, 3);
}

// GoogleTest takes only letters, digits and underscores in these names and wants them unique, so
// the skin names must keep to that.
INSTANTIATE_TEST_SUITE_P(EverySkin, FeedbackColours, testing::ValuesIn(AllCases()), [](const auto& info) {
  std::string name = DefaultShopCatalogue().lineSkins[info.param.skin].name;
  return name + (info.param.outcome == Outcome::Complete ? "Complete" : "Fail");
});

}  // namespace
