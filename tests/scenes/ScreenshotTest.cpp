/*
 * Plays the scene at each size and checks it two ways. The first two tests compare screen
 * rectangles, of the controls against each other and of every panel card against the screen edges.
 * The third draws part of a level's route, renders the frame offscreen and reads pixels back along
 * the line. Setup builds a new game for each test and closes the opening dialog, so every test
 * starts from the bare play screen.
 */
#include "app/headless/Offscreen.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/Rendering.hpp"
#include "flow/OneLineManager.hpp"
#include "scenes/PlayScene.hpp"
#include "tests/scenes/GameHarness.hpp"

using namespace game;

// The play scene as a player sees it, at three phone sizes: what a picture can get wrong.
namespace {

struct Size {
  int w, h;
};

class PlayScenePictures : public testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    h_ = std::make_unique<GameHarness>();
    ASSERT_TRUE(h_->game);
    h_->app.SetScreenSize({float(GetParam().w), float(GetParam().h)});
    ASSERT_EQ(h_->Run(R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"wait": 0.4}])"), "");
  }
  // A missing object is recorded as a failure here, then an empty rect is returned so the caller
  // carries on without touching a null pointer.
  engine::Rect RectOf(const std::string& name) {
    engine::GameObject* go = h_->app.Find(name);
    EXPECT_NE(go, nullptr) << name;
    auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->ScreenRect() : engine::Rect{};
  }
  // Half a pixel of slack absorbs rounding: on a 540 wide screen a right edge at 540.5 passes and
  // one at 541 fails.
  bool Inside(const engine::Rect& r) {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= float(GetParam().w) + 0.5f &&
           r.y + r.height <= float(GetParam().h) + 0.5f;
  }
  std::unique_ptr<GameHarness> h_;
};

TEST_P(PlayScenePictures, ControlsDoNotOverlapAndStayOnScreen) {
  const char* controls[] = {"SettingsButton", "ShopButton",   "LevelText", "ProgressBar",
                            "HintButton",     "ReplayButton", "SkipButton"};
  std::vector<engine::Rect> rects;
  for (const char* c : controls) {
    rects.push_back(RectOf(c));
    EXPECT_TRUE(Inside(rects.back())) << c;
  }
  // Starting j at i + 1 checks each pair once, 21 pairs for the seven controls. The rects were
  // pushed in the order of the names, so one index serves both arrays.
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j)
      EXPECT_FALSE(rects[i].Overlaps(rects[j])) << controls[i] << " overlaps " << controls[j];
}

TEST_P(PlayScenePictures, PanelsOpenOnScreenAndUnclipped) {
  for (const char* panel : {"SettingsPanelCard", "CompletePanelCard", "TimeoutPanelCard", "HowToPlayPanelCard",
                            "ResetConfirmPanelCard", "ConsentCard"}) {
    // The second argument finds the card even while its panel is closed.
    engine::GameObject* go = h_->app.Find(panel, true);
    ASSERT_NE(go, nullptr) << panel;
    // Open it as the game does, full size.
    go->transform()->parent()->gameObject()->SetActive(true);
    h_->app.Step(1 / 60.f);
    ASSERT_EQ(h_->Run(R"([{"wait": 0.5}])"), "");
    EXPECT_TRUE(Inside(RectOf(panel))) << panel;
    // Closed again so that the next panel opens without this one still showing.
    go->transform()->parent()->gameObject()->SetActive(false);
  }
}

TEST_P(PlayScenePictures, TheDrawnLineIsOnTheTracedEdgeInItsColours) {
  const LevelFile& level = *h_->game->levels()[0].figure;
  // The hint's points are used when there are any, its spline otherwise.
  const auto& route = level.hint->points.empty() ? level.hint->spline : level.hint->points;
  // Down at the start corner, along some 5 units of the route, finger kept down.
  engine::Json pts = RoutePrefix(route, 5);
  ASSERT_EQ(h_->Run(engine::Json::array({{{"stroke", pts}, {"lift", false}}}).dump()), "");
  OneLineLevel* figure = OneLineManager::inst->level.get();
  ASSERT_NE(figure, nullptr);
  // Checked before the cast below, where -1 would turn into a huge index.
  ASSERT_GE(figure->ind, 0);
  engine::LineRenderer* line = figure->paths[size_t(figure->ind)].lineDraw.get();
  ASSERT_NE(line, nullptr);
  ASSERT_GE(line->positionCount(), 2);

  // The picture has the size given to the app in setup, so a screen point from the camera is also
  // the pixel to read.
  oneline::Offscreen shot(GetParam().w, GetParam().h);
  ASSERT_TRUE(shot.ok()) << shot.error();
  shot.Render(h_->app);
  engine::Camera* cam = engine::Camera::main();
  engine::Gradient g = h_->game->levels()[0].entry.drawLineColor;
  // Each channel may differ by less than 60 of 255, and alpha is ignored: 0.7 against 0.5 is 51
  // apart and matches, 0.75 is about 64 apart and does not.
  auto near = [](engine::Color c, engine::Color want) {
    auto d = [](float a, float b) { return std::abs(a - b) * 255; };
    return d(c.r, want.r) < 60 && d(c.g, want.g) < 60 && d(c.b, want.b) < 60;
  };
  // At every tenth along each drawn segment the pixel is the line's, in a colour of its gradient,
  // except where the corner dots and the pencil at the tip lie over it.
  engine::Vector3 tip{pts.back()[0].get<float>(), pts.back()[1].get<float>(), 0};
  int sampled = 0;
  // One counter walks segments and tenths together: k = 13 is segment 1 at 0.5 of its length. The
  // ends, 0 and 1, are never sampled. The break stops at the last position, which begins no
  // segment.
  for (int k = 0; k < 9 * line->positionCount(); ++k) {
    int i = k / 9;
    if (i + 1 >= line->positionCount()) break;
    engine::Vector3 a = line->GetPosition(i), mid = a + (line->GetPosition(i + 1) - a) * (0.1f * float(k % 9 + 1));
    bool covered = engine::Vector3::Distance(mid, tip) < 1.2f;
    for (const auto& c : level.corners)
      covered = covered || engine::Vector3::Distance(mid, {c.position.x, c.position.y, 0}) < 0.8f;
    if (covered) continue;
    ++sampled;
    engine::Color c = shot.PixelAt(cam->WorldToScreenPoint(mid).xy());
    bool inGradient = false;
    // Any place on the gradient will do, tried in steps of 0.05, because the sample's own place on
    // it is not worked out.
    for (float t = 0; t <= 1.0f; t += 0.05f) inGradient = inGradient || near(c, g.Evaluate(t));
    EXPECT_TRUE(inGradient) << "segment " << i << " pixel " << c.ToHex();
  }
  // Without this the test would pass with every sample skipped as covered.
  EXPECT_GE(sampled, 3);
  // Far from the figure there is no line colour: the background shows.
  engine::Color corner = shot.PixelAt(cam->WorldToScreenPoint({0, -7.5f, 0}).xy());
  EXPECT_FALSE(near(corner, g.Evaluate(0)) || near(corner, g.Evaluate(1)));
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, PlayScenePictures,
                         testing::Values(Size{540, 960}, Size{720, 1280}, Size{1080, 1920}), [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
