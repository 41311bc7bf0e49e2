#include <cmath>

#include "app/headless/Offscreen.hpp"
#include "board/OneLineCorner.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/Rendering.hpp"
#include "engine/UI.hpp"
#include "flow/OneLineManager.hpp"
#include "presentation/Shop.hpp"
#include "presentation/ShopCatalogue.hpp"
#include "tests/scenes/GameHarness.hpp"

using namespace game;

// Legible on every background: the level text, the progress bar and the figure's corners contrast
// at least 4.5:1 with what lies behind them; the untraced lines stand out from the background, and
// the corners from the lines under them in every line skin, by at least 3:1 (non-text contrast).
// "Behind" is the same frame drawn without the element.
namespace {

constexpr int W = 540, H = 960;

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(engine::Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Contrast(engine::Color a, engine::Color b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The share of the pixels an element paints (those that differ from the frame without it) that
// contrast 4.5:1 or more with what lies behind. A legible element has a solid part that does; a
// few stars that happen to lie under a word do not make it legible.
float LegibleShare(const oneline::Offscreen& with, const oneline::Offscreen& without, engine::Rect r,
                   float ratio = 4.5f) {
  int painted = 0, legible = 0;
  for (float y = std::floor(r.y) + 0.5f; y < r.y + r.height; y += 1)
    for (float x = std::floor(r.x) + 0.5f; x < r.x + r.width; x += 1) {
      if (x <= 0 || y <= 0 || x >= W || y >= H) continue;
      engine::Color a = with.PixelAt({x, y}), b = without.PixelAt({x, y});
      float diff = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      if (diff < 8 / 255.0f) continue;
      ++painted;
      if (Contrast(a, b) >= ratio) ++legible;
    }
  return painted < 20 ? 0 : float(legible) / float(painted);
}
constexpr float kSolidShare = 0.15f;

class Legibility : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    h_ = std::make_unique<GameHarness>();
    ASSERT_TRUE(h_->game);
    h_->app.SetScreenSize({float(W), float(H)});
    // The fourth level has a part-filled progress bar.
    // Backgrounds behind a video lock are unlocked as a watched video would leave them.
    engine::Json prefs = {{"prefs",
                           {{"OneLineLevel", 3},
                            {"OneLineLevelNumber", 4},
                            {"FirstTimeTutorial", 1},
                            {"LockBackground3", 1},
                            {"LockBackground5", 1}}}};
    ASSERT_EQ(h_->Run("[" + prefs.dump() + R"(, {"wait": 0.2}, {"press": "ReplayButton"}, {"wait": 0.4},
        {"press": "ShopButton"}, {"wait": 0.4}, {"press": "ShopTab2"}, {"wait": 0.4},
        {"press": "Background)" +
                      std::to_string(GetParam()) + R"("}, {"press": "ShopCloseButton"}, {"wait": 0.6}])"),
              "");
    ASSERT_FALSE(h_->Active("ShopPanel"));
  }
  std::unique_ptr<oneline::Offscreen> Shot() {
    auto shot = std::make_unique<oneline::Offscreen>(W, H);
    EXPECT_TRUE(shot->ok()) << shot->error();
    shot->Render(h_->app);
    return shot;
  }
  engine::Rect RectOf(const char* name) {
    engine::GameObject* go = h_->app.Find(name);
    EXPECT_NE(go, nullptr) << name;
    auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->ScreenRect() : engine::Rect{};
  }
  float UiContrast(const char* name) {
    engine::Rect r = RectOf(name);
    auto with = Shot();
    h_->app.Find(name)->SetActive(false);
    auto without = Shot();
    h_->app.Find(name, true)->SetActive(true);
    return LegibleShare(*with, *without, r);
  }
  std::unique_ptr<GameHarness> h_;
};

TEST_P(Legibility, TheLevelTextContrastsWithWhatIsBehindIt) { EXPECT_GE(UiContrast("LevelText"), kSolidShare); }

TEST_P(Legibility, TheProgressBarContrastsWithWhatIsBehindIt) {
  ASSERT_GT(OneLineManager::inst->fillerImg->fillAmount, 0.1f);
  EXPECT_GE(UiContrast("ProgressBar"), kSolidShare);
}

TEST_P(Legibility, EveryCornerContrastsWithWhatIsBehindIt) {
  OneLineLevel* figure = OneLineManager::inst->level.get();
  ASSERT_NE(figure, nullptr);
  std::vector<engine::SpriteRenderer*> dots;
  for (const auto& corner : figure->corners)
    if (corner) dots.push_back(corner->gameObject()->GetComponent<engine::SpriteRenderer>());
  ASSERT_FALSE(dots.empty());
  // Against the background itself: the figure's lines, which end under the dots, are left out.
  for (auto* line : figure->gameObject()->GetComponentsInChildren<engine::LineRenderer>()) line->SetEnabled(false);
  auto with = Shot();
  for (auto* d : dots) d->SetEnabled(false);
  auto without = Shot();
  engine::Camera* cam = engine::Camera::main();
  for (size_t i = 0; i < dots.size(); ++i) {
    engine::Vector2 c = cam->WorldToScreenPoint(dots[i]->transform()->position()).xy();
    float r = dots[i]->size.x / 2 * cam->PixelsPerUnit();
    EXPECT_GE(LegibleShare(*with, *without, {c.x - r, c.y - r, 2 * r, 2 * r}), kSolidShare) << "corner " << i;
  }
}

constexpr float kNonText = 3.0f;

std::vector<engine::SpriteRenderer*> Dots(OneLineLevel& figure) {
  std::vector<engine::SpriteRenderer*> dots;
  for (const auto& corner : figure.corners)
    if (corner) dots.push_back(corner->gameObject()->GetComponent<engine::SpriteRenderer>());
  return dots;
}

TEST_P(Legibility, UntracedLinesStandOutFromTheBackground) {
  OneLineLevel* figure = OneLineManager::inst->level.get();
  ASSERT_NE(figure, nullptr);
  for (auto* d : Dots(*figure)) d->SetEnabled(false);
  auto with = Shot();
  for (LinePath& path : figure->paths) path.lineLevel->SetEnabled(false);
  auto without = Shot();
  engine::Camera* cam = engine::Camera::main();
  // Edge by edge, over its middle half, clear of the corners and of crossing edges' ends.
  for (size_t i = 0; i < figure->paths.size(); ++i) {
    const auto& p = figure->paths[i].lineLevel->positions();
    ASSERT_GE(p.size(), 2u);
    engine::Vector2 a = cam->WorldToScreenPoint(engine::Vector3::Lerp(p.front(), p.back(), 0.3f)).xy();
    engine::Vector2 b = cam->WorldToScreenPoint(engine::Vector3::Lerp(p.front(), p.back(), 0.7f)).xy();
    engine::Rect r{std::min(a.x, b.x) - 12, std::min(a.y, b.y) - 12, std::abs(b.x - a.x) + 24,
                   std::abs(b.y - a.y) + 24};
    EXPECT_GE(LegibleShare(*with, *without, r, kNonText), kSolidShare) << "edge " << i;
  }
}

TEST_P(Legibility, CornersStandOutFromTheLinesUnderThemInEveryLineSkin) {
  OneLineLevel* figure = OneLineManager::inst->level.get();
  ASSERT_NE(figure, nullptr);
  Shop* shop = OneLineManager::inst->ShopeManager.get();
  ASSERT_NE(shop, nullptr);
  const auto& corner = [&](int i) { return figure->corners[size_t(i)]->transform()->position().xy(); };
  for (size_t skin = 0; skin < DefaultShopCatalogue().lineSkins.size(); ++skin) {
    shop->SelectLineBtn(int(skin));
    // One edge drawn in the skin, the finger still down: both its corners sit on the drawn line.
    const LinePath& first = figure->paths[0];
    int from = -1, to = -1;
    for (int i = 0; i < int(figure->corners.size()); ++i) {
      if (figure->corners[size_t(i)] == first.corners[0]) from = i;
      if (figure->corners[size_t(i)] == first.corners[1]) to = i;
    }
    ASSERT_TRUE(from >= 0 && to >= 0);
    engine::Json stroke = {{"stroke", {{corner(from).x, corner(from).y}, {corner(to).x, corner(to).y}}},
                           {"spacing", 0.1},
                           {"lift", false}};
    ASSERT_EQ(h_->Run("[" + stroke.dump() + "]"), "");
    ASSERT_TRUE(first.isCompleted) << DefaultShopCatalogue().lineSkins[skin].name;
    auto dots = Dots(*figure);
    auto with = Shot();
    for (auto* d : dots) d->SetEnabled(false);
    auto without = Shot();
    for (auto* d : dots) d->SetEnabled(true);
    engine::Camera* cam = engine::Camera::main();
    for (size_t i = 0; i < dots.size(); ++i) {
      engine::Vector2 c = cam->WorldToScreenPoint(dots[i]->transform()->position()).xy();
      float r = dots[i]->size.x / 2 * cam->PixelsPerUnit();
      EXPECT_GE(LegibleShare(*with, *without, {c.x - r, c.y - r, 2 * r, 2 * r}, kNonText), kSolidShare)
          << DefaultShopCatalogue().lineSkins[skin].name << " corner " << i;
    }
    ASSERT_EQ(h_->Run(R"([{"touch": "ended", "at": [0, 0]}, {"wait": 0.4}])"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBackground, Legibility, testing::Range(0, int(DefaultShopCatalogue().backgrounds.size())),
                         [](const auto& info) { return DefaultShopCatalogue().backgrounds[size_t(info.param)].name; });

}  // namespace
