/*
 * Renders one small scene offscreen at three portrait sizes and checks that its pixels land where
 * the scene's own geometry says. SmallScene builds the app for a given screen size; the test
 * renders it into an Offscreen of the same size, then works out the expected positions from the
 * camera and the RectTransforms. Engine positions have y pointing up and pixels have y pointing
 * down, so positions are flipped before they are compared.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "DrawTestSupport.hpp"
#include "app/draw/Png.hpp"
#include "app/headless/Offscreen.hpp"
#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"
#include "engine/UI.hpp"

namespace {
using drawtest::Diff;
using drawtest::PixelAt;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr Color kBackground{0.95f, 0.96f, 0.98f, 1};
constexpr Color kImageColor{0.1f, 0.7f, 0.3f, 1};
constexpr Color kTextColor{0.1f, 0.1f, 0.2f, 1};

// A camera, one line from red to blue across the middle, one UI image near the top and one text
// near the bottom.
struct SmallScene {
  engine::App app;
  engine::Camera* camera = nullptr;
  engine::LineRenderer* line = nullptr;
  engine::RectTransform* imageRect = nullptr;
  engine::RectTransform* textRect = nullptr;
  // The constructor builds the line from these values and the test derives the expected pixels
  // from them, so the two stay in step.
  Vector2 lineFrom{-4, -1}, lineTo{4, 1};
  float lineWidth = 0.5f;

  explicit SmallScene(Vector2 screen) {
    engine::Debug::SetQuiet(true);
    app.SetScreenSize(screen);
    engine::App::BuildScope scope(app);
    auto* cam = app.CreateGameObject("Main Camera");
    camera = cam->AddComponent<engine::Camera>();
    // This is half the visible height, so the view is 20 world units tall; the pixels per unit in
    // the test rely on that.
    camera->orthographicSize = 10;
    camera->backgroundColor = kBackground;
    cam->transform()->localPosition = {0, 0, -10};

    auto* lineObject = app.CreateGameObject("Line");
    line = lineObject->AddComponent<engine::LineRenderer>();
    std::vector<Vector3> pts;
    // Dividing by 19 makes the 20 points run from t = 0 to t = 1 inclusive.
    for (int i = 0; i < 20; ++i) pts.push_back(Vector2::Lerp(lineFrom, lineTo, float(i) / 19));
    line->SetPositions(pts);
    line->startWidth = line->endWidth = lineWidth;
    line->colorGradient = engine::Gradient({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {1, 1}});

    auto* canvas = app.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* image = app.CreateGameObject("Image", canvas);
    imageRect = image->AddComponent<engine::RectTransform>();
    imageRect->anchorMin = imageRect->anchorMax = {0.5f, 1};
    imageRect->sizeDelta = {400, 160};
    image->transform()->localPosition = {0, -250, 0};
    image->AddComponent<engine::Image>()->color = kImageColor;

    auto* label = app.CreateGameObject("Label", canvas);
    textRect = label->AddComponent<engine::RectTransform>();
    textRect->anchorMin = textRect->anchorMax = {0.5f, 0};
    textRect->sizeDelta = {700, 140};
    label->transform()->localPosition = {0, 250, 0};
    auto* text = label->AddComponent<engine::Text>();
    text->text = "Level 12";
    text->fontSize = 90;
    text->bold = true;
    text->color = kTextColor;
  }
};

// Output pixel rectangle of a UI element (origin top left).
oneline::IntRect PixelRect(const engine::RectTransform& rt, Vector2 screen) {
  // ScreenRect measures y from the bottom, so the top row is the screen height less y and the
  // height: on a 960 high screen a rectangle at y = 800, 100 high, starts at row 60.
  engine::Rect r = rt.ScreenRect();
  return {int(std::lround(r.x)), int(std::lround(screen.y - r.y - r.height)), int(std::lround(r.width)),
          int(std::lround(r.height))};
}

bool Inside(const oneline::IntRect& r, int x, int y, int margin = 0) {
  return x >= r.x - margin && x < r.x + r.w + margin && y >= r.y - margin && y < r.y + r.h + margin;
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  // t is the projection of p onto the line, clamped so that points beyond an end are measured to
  // that end, which matches round caps. a and b must differ, as their squared distance is the
  // divisor.
  float t = std::clamp(Vector2::Dot(p - a, ab) / ab.sqrMagnitude(), 0.0f, 1.0f);
  return Vector2::Distance(p, a + ab * t);
}

class SceneAtSize : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SceneAtSize, LineImageAndTextLandWhereTheSceneSays) {
  auto [w, h] = GetParam();
  Vector2 screen{float(w), float(h)};
  SmallScene scene(screen);
  oneline::Offscreen shot(w, h);
  ASSERT_TRUE(shot.ok()) << shot.error();
  shot.Render(scene.app);
  oneline::PixelTarget s = shot.target();

  const oneline::Color8 bg = drawtest::C8(kBackground);
  // At 960 high this is 48 pixels per unit, so the line is 24 pixels wide and halfWidth is 12.
  float ppu = float(h) / 20;
  // h goes through an init capture because a structured binding cannot be captured directly before
  // C++20.
  auto toPixel = [&, h = h](Vector2 world) {
    Vector3 sp = scene.camera->WorldToScreenPoint(world);
    return Vector2{sp.x, float(h) - sp.y};
  };
  Vector2 a = toPixel(scene.lineFrom), b = toPixel(scene.lineTo);
  float halfWidth = scene.lineWidth * ppu / 2;
  oneline::IntRect imageRect = PixelRect(*scene.imageRect, screen);
  oneline::IntRect textRect = PixelRect(*scene.textRect, screen);

  // Every changed pixel belongs to the line (within its half width and the caps), the image or the text.
  int strays = 0, linePixels = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      oneline::Color8 c = PixelAt(s, x, y);
      if (Diff(c, bg) <= 2) continue;
      if (Inside(imageRect, x, y, 1) || Inside(textRect, x, y, 1)) continue;
      // Measured from the centre of the pixel; the 1.5 pixels added below leave room for softened
      // edges.
      float d = DistanceToSegment({float(x) + 0.5f, float(y) + 0.5f}, a, b);
      if (d <= halfWidth + 1.5f)
        ++linePixels;
      else
        ++strays;
    }
  EXPECT_EQ(strays, 0);
  // The band is filled: about its length times its width.
  float expected = Vector2::Distance(a, b) * 2 * halfWidth;
  // At 540 x 960 the line is about 396 pixels long and 24 wide, so some 9500 pixels are expected
  // before the caps add theirs.
  EXPECT_GT(float(linePixels), expected * 0.95f);

  // The gradient runs along the line: red at the start, blue at the end, both in between.
  auto along = [&](float t) {
    Vector2 p = Vector2::Lerp(a, b, t);
    return PixelAt(s, int(p.x), int(p.y));
  };
  oneline::Color8 start = along(0.05f), middle = along(0.5f), end = along(0.95f);
  EXPECT_GT(start.r, 200);
  EXPECT_LT(start.b, 40);
  EXPECT_GT(end.b, 200);
  EXPECT_LT(end.r, 40);
  EXPECT_NEAR(middle.r, 128, 20);
  EXPECT_NEAR(middle.b, 128, 20);
  // Round caps reach half a width past the end points.
  Vector2 dir = (b - a).normalized();
  // One sample lies 2 pixels inside the edge of the cap and the other 2 pixels outside it, both
  // clear of the softened rim.
  Vector2 capIn = a - dir * (halfWidth - 2), capOut = a - dir * (halfWidth + 2);
  EXPECT_GT(Diff(PixelAt(s, int(capIn.x), int(capIn.y)), bg), 100);
  EXPECT_LE(Diff(PixelAt(s, int(capOut.x), int(capOut.y)), bg), 2);

  // The image fills its rectangle and stops at its edges.
  const oneline::Color8 green = drawtest::C8(kImageColor);
  for (int y = imageRect.y + 2; y < imageRect.y + imageRect.h - 2; y += 3)
    for (int x = imageRect.x + 2; x < imageRect.x + imageRect.w - 2; x += 3)
      ASSERT_LE(Diff(PixelAt(s, x, y), green), 1);
  EXPECT_LE(Diff(PixelAt(s, imageRect.x - 2, imageRect.y + imageRect.h / 2), bg), 2);
  EXPECT_LE(Diff(PixelAt(s, imageRect.x + imageRect.w + 1, imageRect.y + imageRect.h / 2), bg), 2);
  EXPECT_LE(Diff(PixelAt(s, imageRect.x + imageRect.w / 2, imageRect.y - 2), bg), 2);

  // The text shows as dark ink inside its rectangle, centred, and nowhere else.
  int ink = 0, minX = w, maxX = -1;
  for (int y = textRect.y; y < textRect.y + textRect.h; ++y)
    for (int x = textRect.x; x < textRect.x + textRect.w; ++x)
      if (Diff(PixelAt(s, x, y), drawtest::C8(kTextColor)) < 40) {
        ++ink;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
      }
  // With no ink, minX and maxX would keep their starting values and average to about the middle of
  // the picture, so this count is what catches missing text.
  EXPECT_GT(ink, textRect.w * textRect.h / 40);
  EXPECT_NEAR(float(minX + maxX) / 2, float(textRect.x) + float(textRect.w) / 2, float(w) * 0.01f + 2);

  ASSERT_TRUE(
      shot.SavePng(drawtest::OutputDir() / ("small-scene-" + std::to_string(w) + "x" + std::to_string(h) + ".png")));
}

// All three sizes are 9:16, so 11.25 world units are visible across and the line from -4 to 4 fits
// with its caps.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, SceneAtSize,
                         ::testing::Values(std::pair{540, 960}, std::pair{720, 1280}, std::pair{1080, 1920}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
