#include "app/draw/TextCache.hpp"
#include "app/headless/Offscreen.hpp"
#include "engine/UI.hpp"
#include "tests/scenes/GameHarness.hpp"

using namespace game;

// The shop as it opens on each tab: every label on one line inside its box, and one body for every
// tab, so the tab row never moves, ending a margin below the last row of the fullest page.
namespace {

constexpr int W = 1080, H = 1920;

class ShopLayout : public testing::TestWithParam<int> {};

TEST_P(ShopLayout, LabelsFitAndTheBodyFitsThePage) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  h.app.SetScreenSize({float(W), float(H)});
  const std::string tab = "ShopTab" + std::to_string(GetParam());
  ASSERT_EQ(h.Run(R"([{"prefs": {"FirstTimeTutorial": 1}}, {"wait": 0.2}, {"press": "ReplayButton"}, {"wait": 0.3},
                      {"press": "ShopButton"}, {"wait": 0.6}, {"press": ")" +
                  tab + R"("}, {"wait": 1.5}])"),
            "");
  oneline::Offscreen shot(W, H);
  ASSERT_TRUE(shot.ok()) << shot.error();
  oneline::TextCache text(shot.fonts());
  engine::GameObject* panel = h.app.Find("ShopPanel");
  ASSERT_NE(panel, nullptr);
  int labels = 0;
  for (auto* t : panel->GetComponentsInChildren<engine::Text>()) {
    auto* rt = t->gameObject()->GetComponent<engine::RectTransform>();
    int px = int(std::lround(t->fontSize * rt->ScreenScale()));
    engine::Vector2 size = text.Measure(t->text, px, t->bold);
    EXPECT_LE(size.x, rt->ScreenRect().width + 0.5f) << t->text << " does not fit on one line";
    ++labels;
  }
  EXPECT_GE(labels, 3 + 6);

  // The lowest item of the fullest page, and the body around it, as the first tab shows it.
  auto rectOf = [&](engine::GameObject* go) { return go->GetComponent<engine::RectTransform>()->ScreenRect(); };
  engine::Rect body = rectOf(h.app.Find("ShopBody"));
  engine::Rect tabs = rectOf(h.app.Find("ShopTabs"));
  ASSERT_EQ(h.Run(R"([{"press": "ShopTab0"}, {"wait": 1.5}])"), "");
  EXPECT_EQ(rectOf(h.app.Find("ShopBody")), body) << "the body keeps its height on every tab";
  EXPECT_EQ(rectOf(h.app.Find("ShopTabs")), tabs) << "the tab row stays put";
  engine::GameObject* page = h.app.Find("ShopPopUp0");
  ASSERT_NE(page, nullptr);
  float lowest = 1e9f, left = 1e9f;
  for (auto* b : page->GetComponentsInChildren<engine::Button>()) {
    engine::Rect r = rectOf(b->gameObject());
    lowest = std::min(lowest, r.y);
    left = std::min(left, r.x);
  }
  ASSERT_LT(lowest, 1e8f);
  float bottomMargin = lowest - body.y, sideMargin = left - body.x;
  EXPECT_GT(bottomMargin, 0) << "the items run past the body";
  EXPECT_NEAR(bottomMargin, sideMargin, 30) << "bottom margin " << bottomMargin << " side margin " << sideMargin;
}

INSTANTIATE_TEST_SUITE_P(EveryTab, ShopLayout, testing::Values(0, 1, 2));

}  // namespace
