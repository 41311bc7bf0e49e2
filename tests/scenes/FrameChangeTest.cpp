#include <cstring>

#include "app/headless/Offscreen.hpp"
#include "engine/Host.hpp"
#include "tests/scenes/GameHarness.hpp"

using namespace game;

// The play scene keeps its picture on frames where nothing drawn changed, and on a changed frame
// draws again only the rows that changed, adding again the shapes of what did not change. Through
// the scene's animated moments a second picture is drawn whole from nothing kept after every frame;
// whenever it differs from the frame before, the app must have called it a changed frame, and the
// kept picture must always equal the one drawn afresh.
namespace {

bool SamePixels(const oneline::RgbaFrame& a, const oneline::RgbaFrame& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  return std::memcmp(a.data(), b.data(), size_t(a.pitch()) * size_t(a.height())) == 0;
}

struct Moment {
  const char* name;
  std::string script;  // JSON steps; "HINT" is replaced by a stroke along the figure's hint route
};

void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

class FrameChangeTest : public testing::TestWithParam<Moment> {};

TEST_P(FrameChangeTest, EveryChangedFrameIsDrawnAndIdleFramesAreKept) {
  GameHarness h;
  ASSERT_TRUE(h.game);
  constexpr int kW = 270, kH = 480;
  h.app.SetScreenSize({float(kW), float(kH)});
  oneline::Offscreen kept(kW, kH), fresh(kW, kH);
  oneline::RgbaFrame previous;
  ASSERT_TRUE(kept.ok() && fresh.ok());
  h.app.SetRenderer(&kept.scene());

  int changedPictures = 0, keptFrames = 0, frames = 0, partFrames = 0;
  bool havePrevious = false;
  auto check = [&] {
    if (h.app.framesHeld()) {  // a scene still setting itself up is not shown at all
      havePrevious = false;
      ++frames;
      return;
    }
    fresh.scene().ForgetKept();
    fresh.Render(h.app);
    if (h.app.frameChanged()) {
      int rows = 0;
      for (const oneline::RowSpan& r : kept.context().lastRows()) rows += r.bottom - r.top;
      if (rows < kH) ++partFrames;
    }
    bool pictureChanged = !havePrevious || !SamePixels(fresh.frame(), previous);
    if (pictureChanged) ++changedPictures;
    if (!h.app.frameChanged()) ++keptFrames;
    EXPECT_TRUE(!pictureChanged || h.app.frameChanged()) << "frame " << frames << " changed but was not drawn";
    EXPECT_TRUE(SamePixels(kept.frame(), fresh.frame())) << "frame " << frames << ": the kept picture is stale";
    previous = fresh.frame();
    havePrevious = true;
    ++frames;
  };

  std::string script = GetParam().script;
  if (auto at = script.find("HINT"); at != std::string::npos) {
    const LevelFile& level = *h.game->levels()[0].figure;
    const auto& route = level.hint->points.empty() ? level.hint->spline : level.hint->points;
    engine::Json pts = engine::Json::array();
    for (auto p : route) pts.push_back({p.x, p.y});
    script.replace(at, 4, engine::Json{{"stroke", pts}, {"spacing", 0.1}}.dump());
  }
  auto json = engine::ParseJson(script, GetParam().name);
  ASSERT_TRUE(json) << json.error();
  auto steps = oneline::ParseScript(*json, GetParam().name);
  ASSERT_TRUE(steps) << steps.error();
  oneline::ScriptRunner::Hooks hooks;
  bool started = false;
  hooks.beforeFrame = [&] {
    if (started) check();  // the frame before this one has been stepped and drawn
    started = true;
  };
  engine::Host host(h.app);
  oneline::ScriptRunner runner(host, hooks);
  std::string error;
  ASSERT_TRUE(runner.Run(*steps, error)) << error;
  check();
  if (HasFailure()) return;
  EXPECT_GT(changedPictures, 10) << "the moment shows no animation";
  EXPECT_GT(keptFrames, 0) << "no frame was kept";
  EXPECT_GT(partFrames, 0) << "no changed frame kept any of its rows";
}

INSTANTIATE_TEST_SUITE_P(
    PlayScene, FrameChangeTest,
    testing::Values(Moment{"HowToPlayHand", R"([{"wait": 1.5}, {"press": "HowToPlayCloseButton"}, {"wait": 0.5}])"},
                    // The hint button breathes now and then; pressing it shows the route.
                    Moment{"HintPulseAndHint", R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"wait": 6},
                                                   {"press": "HintButton"}, {"wait": 2}])"},
                    Moment{"Completion", R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"wait": 0.3}, HINT,
                                             {"wait": 3}, {"press": "ContinueButton"}, {"wait": 1}])"},
                    Moment{"ShopPopIn", R"([{"wait": 0.2}, {"press": "HowToPlayCloseButton"}, {"wait": 0.3},
                                            {"press": "ShopButton"}, {"wait": 1.5}, {"press": "ShopCloseButton"},
                                            {"wait": 1}])"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
