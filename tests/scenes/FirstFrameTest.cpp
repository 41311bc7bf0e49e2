#include "app/headless/Offscreen.hpp"
#include "board/OneLineCorner.hpp"
#include "board/OneLineLevel.hpp"
#include "engine/Rendering.hpp"
#include "engine/UI.hpp"
#include "flow/OneLineManager.hpp"
#include "tests/scenes/GameHarness.hpp"

using namespace game;

// No half-built play scene is ever drawn: from the first frame a new level shows its own label
// and its figure (no "Level 1" over an empty board while the manager waits to load).
namespace {

constexpr int W = 540, H = 960;

// Draws every frame the app draws and notes what it shows.
class FrameRecorder : public engine::RenderBackend {
 public:
  struct Frame {
    long long number;
    std::string label;
    bool figure;
    int cornersShown;  // corners whose dot shows in the picture's pixels
    int corners;
  };
  void Render(engine::App& app) override {
    if (app.activeSceneIndex() != 1) return;
    shot_.Render(app);
    Frame f{app.frameCount(), "", false, 0, 0};
    if (engine::GameObject* go = app.Find("LevelText"))
      if (auto* t = go->GetComponentInChildren<engine::Text>()) f.label = t->text;
    OneLineManager* m = OneLineManager::inst.get();
    OneLineLevel* figure = m ? m->level.get() : nullptr;
    f.figure = figure != nullptr;
    if (figure)
      for (const auto& c : figure->corners) {
        if (!c) continue;
        ++f.corners;
        // The dot's dark middle differs from every background's own colour there.
        engine::Vector2 at = engine::Camera::main()->WorldToScreenPoint(c->transform()->position()).xy();
        engine::Color px = shot_.PixelAt(at);
        if (px.r < 0.35f && px.g < 0.35f && px.b < 0.45f) ++f.cornersShown;
      }
    frames.push_back(f);
  }
  std::vector<Frame> frames;

 private:
  oneline::Offscreen shot_{W, H};
};

struct Case {
  const char* name;
  const char* move;  // the control that reloads the play scene
  int level, number;
};

class FirstFrame : public testing::TestWithParam<Case> {};

TEST_P(FirstFrame, EveryDrawnFrameShowsTheLevelsLabelAndFigure) {
  const Case c = GetParam();
  GameHarness h;
  ASSERT_TRUE(h.game);
  h.app.SetScreenSize({float(W), float(H)});
  engine::Json prefs = {
      {"prefs", {{"OneLineLevel", c.level}, {"OneLineLevelNumber", c.number}, {"FirstTimeTutorial", 1}}}};
  ASSERT_EQ(h.Run("[" + prefs.dump() + R"(, {"wait": 0.3}])"), "");
  FrameRecorder recorder;
  h.app.SetRenderer(&recorder);
  ASSERT_EQ(h.Run(std::string(R"([{"press": ")") + c.move + R"("}, {"wait": 0.4}])"), "");
  h.app.SetRenderer(nullptr);
  ASSERT_GE(recorder.frames.size(), 10u);
  const std::string label = "Level " + std::to_string(c.number);
  for (const auto& f : recorder.frames) {
    EXPECT_EQ(f.label, label) << "frame " << f.number;
    EXPECT_TRUE(f.figure) << "frame " << f.number << " has no figure";
    EXPECT_GT(f.corners, 1);
    EXPECT_EQ(f.cornersShown, f.corners) << "frame " << f.number;
  }
}

INSTANTIATE_TEST_SUITE_P(LevelLoads, FirstFrame,
                         testing::Values(Case{"ReplayOfTheFirstLevel", "ReplayButton", 0, 1},
                                         Case{"ReplayOfALaterLevel", "ReplayButton", 4, 5},
                                         Case{"ReplayPastTheFirstNumbers", "ReplayButton", 9, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
