#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/draw/Png.hpp"
#include "app/headless/Offscreen.hpp"
#include "engine/Json.hpp"
#include "engine/Rendering.hpp"
#include "scenes/Palette.hpp"
#include "scenes/SketchScene.hpp"
#include "tests/scenes/GameHarness.hpp"
#include "tests/support/TempDir.hpp"

// The sketch pad, scene 2: played by the real binary from a script, and drawn offscreen.
namespace {
namespace fs = std::filesystem;
using engine::Json;

// A stroke across the upper half, lifted at (3, 2); the follower's curve runs from (-4, -5) to
// (4, -5), so the pointer left at x = 3 projects to 7/8 of the way.
constexpr const char* kStroke = R"([{"wait": 0.1}, {"stroke": [[-3, 2], [3, 2]], "spacing": 0.25}, {"frames": 1}])";

// Compares red, green and blue on a 0 to 255 scale and ignores alpha. A channel may be off by less
// than 60, which leaves room for blended edges.
bool Near(engine::Color c, engine::Color want) {
  auto d = [](float a, float b) { return std::abs(a - b) * 255; };
  return d(c.r, want.r) < 60 && d(c.g, want.g) < 60 && d(c.b, want.b) < 60;
}

engine::Color FromColor8(oneline::Color8 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

class SketchSceneRun : public ::testing::Test {
 protected:
  int Run(const std::string& script) {
    std::ofstream(dir_.path / "script.json") << script;
    // Run from the temporary folder: without --screenshot-dir the pictures go to the current folder.
    std::string command = "cd " + dir_.path.string() + " && " + (fs::path(ONELINE_BINARY_DIR) / "oneline").string() +
                          " --headless --scene 2 --quiet" + " --script " + (dir_.path / "script.json").string() +
                          " --state " + state().string() + " --data-dir " + (dir_.path / "data").string() + " 2>" +
                          (dir_.path / "stderr.txt").string();
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path state() const { return dir_.path / "state.json"; }
  testsupport::TempDir dir_{"sketch"};
};

TEST_F(SketchSceneRun, TheStateListsTheDrawnPointsTheProjectionLineAndTheFraction) {
  ASSERT_EQ(Run(std::string(kStroke).insert(std::string(kStroke).size() - 1, R"(, {"screenshot": "pad.png"})")), 0);
  auto s = engine::ReadJsonFile(state());
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ((*s)["scene"], 2);

  ASSERT_EQ((*s)["shapes"].size(), 1u);
  const Json& shape = (*s)["shapes"][0];
  EXPECT_EQ(shape["name"], "SketchShape");
  // The origin went to the first point after the press; every later point is more than half a
  // unit past the one before it, along the stroke.
  EXPECT_NEAR(shape["position"][0].get<float>(), -2.75f, 1e-4f);
  EXPECT_NEAR(shape["position"][1].get<float>(), 2.0f, 1e-4f);
  const Json& points = shape["points"];
  ASSERT_GE(points.size(), 8u);
  EXPECT_EQ(points[0], Json::array({0.0, 0.0}));
  for (size_t i = 1; i < points.size(); ++i) {
    float step = points[i][0].get<float>() - points[i - 1][0].get<float>();
    EXPECT_GT(step, 0.5f) << i;
    EXPECT_LE(step, 0.76f) << i;
    EXPECT_NEAR(points[i][1].get<float>(), 0.0f, 1e-4f) << i;
  }
  EXPECT_GT(points.back()[0].get<float>() + shape["position"][0].get<float>(), 3.0f - 0.76f);

  ASSERT_EQ((*s)["debugLines"].size(), 1u);
  const Json& line = (*s)["debugLines"][0];
  EXPECT_EQ(line["from"], Json::array({-4.0, -5.0}));
  EXPECT_NEAR(line["to"][0].get<float>(), 3.0f, 1e-4f);
  EXPECT_NEAR(line["to"][1].get<float>(), -5.0f, 1e-4f);

  ASSERT_EQ((*s)["splineAnchors"].size(), 1u);
  EXPECT_EQ((*s)["splineAnchors"][0]["name"], "SketchMarker");
  EXPECT_NEAR((*s)["splineAnchors"][0]["percent"].get<double>(), 0.875, 1e-5);
  EXPECT_EQ((*s)["log"].back(), "screenshot ./pad.png");
  EXPECT_EQ((*s)["log"][(*s)["log"].size() - 2], "0.875");

  // The picture of the same frame shows the stroke.
  auto png = oneline::LoadPng(dir_.path / "pad.png");
  ASSERT_TRUE(png.ok()) << png.error();
  ASSERT_EQ(png->width, 540);
  EXPECT_TRUE(Near(FromColor8(png->At(270, 480 - 2 * 48)), palette::primary));  // world (0, 2)
}

TEST_F(SketchSceneRun, TheSceneNumberIsCheckedAndTheHelpNamesTheSketchPad) {
  struct Case {
    const char* args;
    int code;
    const char* says;
  };
  const fs::path binary = fs::path(ONELINE_BINARY_DIR) / "oneline";
  const fs::path out = dir_.path / "out.txt";
  for (Case c : {Case{"--help", 0, "2 the sketch pad"}, Case{"--scene 3", 2, "must be 0 (splash), 1 (play) or 2"},
                 Case{"--scene -1", 2, "must be 0"}, Case{"--scene two", 2, "\"two\""}}) {
    // Both output streams go to one file, so a case need not know whether its text is printed as
    // help or as an error.
    std::string command = binary.string() + " " + c.args + " >" + out.string() + " 2>&1";
    int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.code) << c.args;
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.says), std::string::npos) << c.args << ": " << text;
  }
}

TEST(SketchScenePicture, DrawsThePadTheCurveTheMarkerTheStrokeAndTheProjection) {
  GameHarness h(2);
  ASSERT_TRUE(h.game);
  ASSERT_EQ(h.Run(kStroke), "");
  oneline::Offscreen shot(540, 960);
  ASSERT_TRUE(shot.ok()) << shot.error();
  shot.Render(h.app);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  auto pixel = [&](engine::Vector3 world) { return shot.PixelAt(cam->WorldToScreenPoint(world).xy()); };

  EXPECT_TRUE(Near(pixel({0, 2, 0}), palette::primary)) << pixel({0, 2, 0}).ToHex();  // the stroke
  engine::Vector3 marker = h.app.Find("SketchMarker")->transform()->position();
  EXPECT_TRUE(Near(pixel(marker), palette::accent)) << pixel(marker).ToHex();
  // The projection line from the curve's first point along y = -5, away from the curve itself.
  EXPECT_TRUE(Near(pixel({-3, -5, 0}), {0.93f, 0.16f, 0.2f, 1})) << pixel({-3, -5, 0}).ToHex();
  // The second curve point is used because the first is also where the projection line starts, and
  // the two colours would compete there.
  engine::Vector3 guide = oneline::SketchCurvePoints()[1];
  EXPECT_TRUE(Near(pixel(guide), palette::levelLine)) << pixel(guide).ToHex();
  // Empty paper elsewhere: none of the drawn colours.
  engine::Color paper = pixel({2, 6, 0});
  for (engine::Color drawn : {palette::primary, palette::accent}) EXPECT_FALSE(Near(paper, drawn)) << paper.ToHex();
  // The title sits near the top.
  engine::GameObject* title = h.app.Find("SketchTitle");
  ASSERT_NE(title, nullptr);
  // The rectangle's y is its lower edge, so the whole title has to lie above pixel 720 of 960.
  EXPECT_GT(title->GetComponent<engine::RectTransform>()->ScreenRect().y, 960 * 0.75f);
}

}  // namespace
