/*
 * Each test builds a small scene in a fresh app, renders it off screen and compares single pixels
 * with the colours that the layout arithmetic predicts. The fixture sets up a 400 x 800 screen
 * with a camera and a canvas, so positions can be worked out by hand. Its drawing helper renders
 * the app and samples one pixel, while the sampling helper reads the picture already rendered, so
 * a change to the scene shows only after another render. The tests near the end go through PNG
 * files instead, and check both the pixels and the error messages.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>

#include "DrawTestSupport.hpp"
#include "app/draw/Palette.hpp"
#include "app/draw/Png.hpp"
#include "app/draw/SceneRenderer.hpp"
#include "app/headless/Offscreen.hpp"
#include "engine/App.hpp"
#include "engine/Log.hpp"
#include "engine/Rendering.hpp"
#include "engine/UI.hpp"

// What a frame shows of the scene's state: sorting, camera, UI fill, rotation, alpha, texts,
// particles, and the pictures written from it.
namespace {
using drawtest::C8;
using drawtest::Diff;
using drawtest::PixelAt;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

// This and the colours below are full-strength or flat values, so most checks can demand a
// difference of exactly 0 inside a shape. 0.9 comes out near 230 of 255, far from the ink limit of
// 100 that the text tests use.
constexpr Color kBackground{0.9f, 0.9f, 0.9f, 1};
constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 0.8f, 0, 1};

// Google Test makes a new fixture for each test, so a viewport, screen size or camera changed in
// one test can't reach the next. The screen size here, the size of the shot and the 800 in Draw
// must stay equal, or the sampled pixels drift from the scene.
class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetQuiet(true);
    app.SetScreenSize({400, 800});
    auto* go = app.CreateGameObject("Main Camera");
    camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = 4;  // 100 pixels per unit on an 800 pixel high screen
    camera->backgroundColor = kBackground;
    canvasObject = app.CreateGameObject("Canvas");
    canvas = canvasObject->AddComponent<engine::Canvas>();
    // The reference resolution equals the screen size, so one canvas unit is one pixel: a 100 x
    // 100 image at {0, 0} covers x 150..250 and y 350..450.
    canvas->referenceResolution = {400, 800};
  }
  // The size is in world units, so the default of 1 is 100 pixels wide. Sample squares near their
  // centre, because their corners are rounded off.
  engine::SpriteRenderer* Square(Vector2 at, Color c, int order, float size = 1) {
    auto* go = app.CreateGameObject("Square");
    go->transform()->localPosition = at;
    auto* s = go->AddComponent<engine::SpriteRenderer>();
    s->sprite.name = "unknown_square";  // painted as a rounded rectangle in its colour
    s->color = c;
    s->size = {size, size};
    s->sortingOrder = order;
    return s;
  }
  // The position counts from the parent's centre with y up, while sampled pixels count y down: {0,
  // 300} lands at pixel row 100. Without a parent the element goes on the fixture's canvas.
  engine::GameObject* UiRect(Vector2 pos, Vector2 size, engine::GameObject* parent = nullptr) {
    auto* go = app.CreateGameObject("Ui", parent ? parent : canvasObject);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    go->transform()->localPosition = pos;
    return go;
  }
  engine::Image* UiImage(Vector2 pos, Vector2 size, Color c) {
    auto* img = UiRect(pos, size)->AddComponent<engine::Image>();
    img->color = c;
    return img;
  }
  // World points go through the camera, whose screen y grows upwards, so y is flipped for the
  // picture: world {0, 3} becomes screen {200, 700} and then pixel {200, 100}. With world set to
  // false the camera isn't touched, which a test that has destroyed it depends on.
  oneline::Color8 Draw(Vector2 worldOrPixel, bool world = true) {
    shot.Render(app);
    Vector2 p = worldOrPixel;
    if (world) {
      Vector3 s = camera->WorldToScreenPoint(worldOrPixel);
      p = {s.x, 800 - s.y};
    }
    return PixelAt(shot.target(), int(p.x), int(p.y));
  }
  // This doesn't render. After a Draw it samples a second spot of the same picture, which spares a
  // render and proves that both colours were there at once.
  oneline::Color8 At(int x, int y) { return PixelAt(shot.target(), x, y); }

  engine::App app;
  engine::Camera* camera = nullptr;
  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  oneline::Offscreen shot{400, 800};
};

TEST_F(Frame, SortingOrderThenCreationOrderDecidesWhatIsOnTop) {
  struct Case {
    int firstOrder, secondOrder;
    Color expected;
  };
  // Equal orders leave the later square on top, hence blue for {0, 0}. Otherwise the higher number
  // wins, also below zero: -5 beats -6, so the first square's red shows.
  const Case cases[] = {{0, 0, kBlue}, {1, 0, kRed}, {0, 1, kBlue}, {-5, -6, kRed}};
  for (const Case& c : cases) {
    auto* a = Square({0, 0}, kRed, c.firstOrder);
    auto* b = Square({0, 0}, kBlue, c.secondOrder);
    EXPECT_EQ(Diff(Draw({0, 0}), C8(c.expected)), 0) << c.firstOrder << " vs " << c.secondOrder;
    // Both squares have to be gone before the next case. The blue one with order 1 from the third
    // case would otherwise cover the red one at -5 in the fourth.
    app.Destroy(a->gameObject());
    app.Destroy(b->gameObject());
    app.Step(0);
  }
}

TEST_F(Frame, LinesAndSpritesShareOneOrder) {
  auto* go = app.CreateGameObject("Line");
  auto* line = go->AddComponent<engine::LineRenderer>();
  line->SetPositions({Vector3{-1, 0}, Vector3{1, 0}});
  // The line is 50 pixels thick and runs through the square's centre, so the sampled pixel lies in
  // both shapes and only the order decides its colour.
  line->startWidth = line->endWidth = 0.5f;
  line->colorGradient = engine::Gradient(kGreen);
  line->sortingOrder = 2;
  Square({0, 0}, kRed, 1);
  EXPECT_EQ(Diff(Draw({0, 0}), C8(kGreen)), 0);
  line->sortingOrder = 0;
  EXPECT_EQ(Diff(Draw({0, 0}), C8(kRed)), 0);
}

TEST_F(Frame, CameraPositionAndSizeMoveAndScaleTheWorld) {
  Square({1, 0}, kRed, 0, 0.4f);
  // 100 pixels per unit: the square's centre is 100 pixels right of the screen's centre.
  EXPECT_EQ(Diff(Draw({300, 400}, false), C8(kRed)), 0);
  camera->transform()->localPosition = {1, 0, -10};  // the camera over the square
  EXPECT_EQ(Diff(Draw({200, 400}, false), C8(kRed)), 0);
  EXPECT_EQ(Diff(At(300, 400), C8(kBackground)), 0);
  camera->transform()->localPosition = {0, 0, -10};
  // The square is now 20 pixels wide around x = 250, so x = 300, where it was first seen, must be
  // background again.
  camera->orthographicSize = 8;  // zoomed out: 50 pixels per unit
  EXPECT_EQ(Diff(Draw({250, 400}, false), C8(kRed)), 0);
  EXPECT_EQ(Diff(At(300, 400), C8(kBackground)), 0);
  camera->backgroundColor = kBlue;
  EXPECT_EQ(Diff(Draw({20, 20}, false), C8(kBlue)), 0);
}

TEST_F(Frame, InactiveAndDisabledThingsAreNotDrawn) {
  auto* s = Square({0, 0}, kRed, 0);
  s->SetEnabled(false);
  EXPECT_EQ(Diff(Draw({0, 0}), C8(kBackground)), 0);
  s->SetEnabled(true);
  s->gameObject()->SetActive(false);
  EXPECT_EQ(Diff(Draw({0, 0}), C8(kBackground)), 0);
  // The square stays inactive from here on, so whatever shows at the centre comes from the image
  // or the background.
  auto* img = UiImage({0, 0}, {100, 100}, kGreen);
  img->gameObject()->SetActive(false);
  EXPECT_EQ(Diff(Draw({200, 400}, false), C8(kBackground)), 0);
  img->gameObject()->SetActive(true);
  EXPECT_EQ(Diff(Draw({200, 400}, false), C8(kGreen)), 0);
}

TEST_F(Frame, UiDrawsOverTheWorldInCanvasOrder) {
  // The world order of 100 is far above the canvas's order and still loses: the two kinds of order
  // are never compared with each other.
  Square({0, 0}, kRed, 100);
  UiImage({0, 0}, {60, 60}, kGreen);
  EXPECT_EQ(Diff(Draw({200, 400}, false), C8(kGreen)), 0);
  // A later canvas with a higher sorting order draws over the first.
  auto* top = app.CreateGameObject("Top");
  top->AddComponent<engine::Canvas>()->sortingOrder = 5;
  auto* go = app.CreateGameObject("TopImage", top);
  go->AddComponent<engine::RectTransform>()->sizeDelta = {40, 40};
  go->AddComponent<engine::Image>()->color = kBlue;
  // Creation order alone would put the second canvas on top. With 10 against 5 the first one wins,
  // and with 0 against 5 the second.
  canvas->sortingOrder = 10;
  EXPECT_EQ(Diff(Draw({200, 400}, false), C8(kGreen)), 0);
  canvas->sortingOrder = 0;
  EXPECT_EQ(Diff(Draw({200, 400}, false), C8(kBlue)), 0);
}

TEST_F(Frame, FillAmountShowsPartOfTheImage) {
  struct Case {
    engine::Image::FillMethod method;
    float amount;
    Vector2 lit, dark;  // pixels in output coordinates
  };
  // The image spans x 100..300, y 350..450 on screen.
  const Case cases[] = {
      {engine::Image::FillMethod::Horizontal, 0.25f, {110, 400}, {160, 400}},
      {engine::Image::FillMethod::Horizontal, 0.75f, {240, 400}, {260, 400}},
      {engine::Image::FillMethod::Vertical, 0.5f, {200, 440}, {200, 360}},
  };
  auto* img = UiImage({0, 0}, {200, 100}, kGreen);
  img->type = engine::Image::Type::Filled;
  // Horizontal filling starts at the left and vertical filling at the bottom. An amount of 0.25
  // lights x 100..150, so 110 is lit and 160 dark; 0.75 reaches x = 250, between the samples 240
  // and 260; half vertically lights y 400..450.
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillAmount = c.amount;
    EXPECT_EQ(Diff(Draw(c.lit, false), C8(kGreen)), 0) << c.amount;
    EXPECT_EQ(Diff(At(int(c.dark.x), int(c.dark.y)), C8(kBackground)), 0) << c.amount;
  }
  img->fillAmount = 0;
  EXPECT_EQ(Diff(Draw({110, 400}, false), C8(kBackground)), 0);
}

TEST_F(Frame, RotationTurnsAnElementAboutItsPivot) {
  auto* img = UiImage({0, 0}, {200, 40}, kGreen);
  EXPECT_EQ(Diff(Draw({280, 400}, false), C8(kGreen)), 0);
  // The bar covered x 100..300 and y 380..420. A quarter turn about its centre makes that x
  // 180..220 and y 300..500, so 280 falls out and both 320 and 480 fall in.
  img->transform()->localEulerAngles.z = 90;
  EXPECT_EQ(Diff(Draw({280, 400}, false), C8(kBackground)), 0);
  EXPECT_EQ(Diff(At(200, 320), C8(kGreen)), 0);
  EXPECT_EQ(Diff(At(200, 480), C8(kGreen)), 0);
  // About a pivot at the left end, a quarter turn counter-clockwise points the bar up.
  img->gameObject()->GetComponent<engine::RectTransform>()->pivot = {0, 0.5f};
  EXPECT_EQ(Diff(Draw({200, 300}, false), C8(kGreen)), 0);
  EXPECT_EQ(Diff(At(200, 500), C8(kBackground)), 0);
}

TEST_F(Frame, AlphaBlendsEverywhere) {
  UiImage({0, 0}, {100, 100}, {0, 0, 0, 0.5f});
  oneline::Color8 c = Draw({200, 400}, false);
  // 0.9 * 255 is 229.5 and half of that 114.75; the tolerance of 1 takes up the rounding.
  EXPECT_NEAR(c.r, 115, 1);  // half of the 0.9 background
  // Three units up puts the square around pixel row 100, clear of the image at rows 350..450, so
  // the two blends don't add up. A quarter of black leaves 0.75 * 229.5, about 172.
  auto* s = Square({0, 3}, {0, 0, 0, 0.25f}, 0);
  (void)s;
  oneline::Color8 w = Draw({0, 3});
  EXPECT_NEAR(w.r, 172, 1);
}

TEST_F(Frame, TextsAreAlignedInTheirRectangle) {
  struct Case {
    engine::Text::Align align;
    float expectedLeft, expectedRight;  // ink extent, output pixels; negative: not checked
  };
  // The rectangle spans x 50..350 and y 350..450. Left and right text may miss its edge by 6
  // pixels, as glyphs needn't start exactly at the edge; centred text is checked by the middle of
  // its ink instead.
  const Case cases[] = {{engine::Text::Align::Left, 50, -1},
                        {engine::Text::Align::Right, -1, 350},
                        {engine::Text::Align::Center, -1, -1}};
  for (const Case& c : cases) {
    auto* go = UiRect({0, 0}, {300, 100});
    auto* t = go->AddComponent<engine::Text>();
    t->text = "Hello";
    t->fontSize = 48;
    t->color = Color::black();
    t->alignment = c.align;
    shot.Render(app);
    // The extents start inside out, so the first dark pixel sets all four. If no text was drawn,
    // maxX stays -1 and the assertion after the loop stops the test before the other values are
    // used.
    int minX = 400, maxX = -1, minY = 800, maxY = -1;
    for (int y = 0; y < 800; ++y)
      for (int x = 0; x < 400; ++x)
        if (At(x, y).r < 100)
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    ASSERT_GE(maxX, 0);
    if (c.expectedLeft >= 0) {
      EXPECT_NEAR(minX, c.expectedLeft, 6);
    }
    if (c.expectedRight >= 0) {
      EXPECT_NEAR(maxX, c.expectedRight, 6);
    }
    if (c.align == engine::Text::Align::Center) {
      EXPECT_NEAR(float(minX + maxX) / 2, 200, 3);
    }
    EXPECT_GT(minY, 350);
    EXPECT_LT(maxY, 450);
    EXPECT_NEAR(float(maxY - minY), 36, 8);  // cap height and descent of a 48 px font
    app.Destroy(go);
    app.Step(0);
  }
}

TEST_F(Frame, LongTextWrapsInsideItsWidth) {
  auto* go = UiRect({0, 0}, {200, 300});
  auto* t = go->AddComponent<engine::Text>();
  t->text = "Trace every line in one stroke";
  t->fontSize = 32;
  t->color = Color::black();
  shot.Render(app);
  int minX = 400, maxX = -1, lines = 0;
  bool inLine = false;
  for (int y = 250; y < 550; ++y) {
    bool any = false;
    for (int x = 0; x < 400; ++x)
      if (At(x, y).r < 100) any = true, minX = std::min(minX, x), maxX = std::max(maxX, x);
    // A line is counted at its first inked row after a blank one: ink in rows 260..285 and
    // 300..325 would count as 2. Text that didn't wrap would give 1.
    lines += any && !inLine;
    inLine = any;
  }
  EXPECT_GE(minX, 99);
  EXPECT_LE(maxX, 301);
  EXPECT_GE(lines, 2);
}

TEST_F(Frame, ParticlesShowTheirColours) {
  auto* go = app.CreateGameObject("Confetti");
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  // The particles hardly move, so they still cover the emitter's centre, where the pixel is taken,
  // and a size of 0.5 makes them about 50 pixels wide.
  ps->startSpeed = 0.0001f;
  ps->startSize = 0.5f;
  ps->burstCount = 10;
  ps->palette = {kBlue};
  ps->Play();
  EXPECT_LE(Diff(Draw({0, 0}), C8(kBlue)), 40);
  ps->Clear();
  EXPECT_EQ(Diff(Draw({0, 0}), C8(kBackground)), 0);
  // With an empty palette the start colour applies; as long as the palette has entries, they
  // decide.
  ps->palette.clear();
  ps->startColor = kRed;
  ps->Play();
  EXPECT_LE(Diff(Draw({0, 0}), C8(kRed)), 40);
}

TEST_F(Frame, ViewportLetterboxesTheScreen) {
  // The 3:4 limit both front ends use: a landscape output shows the layout 3:4 in its middle.
  constexpr float kWidest = oneline::SceneRenderer::kWidestAspect;
  EXPECT_EQ(kWidest, 0.75f);
  // The height is kept and the width follows from it: 1080 * 0.75 = 810, and the remaining 1110
  // pixels are split into two bars of 555.
  oneline::IntRect v = oneline::SceneRenderer::LetterboxViewport(1920, 1080, kWidest);
  EXPECT_EQ(v.x, 555);
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(v.w, 810);
  EXPECT_EQ(v.h, 1080);
  oneline::IntRect square = oneline::SceneRenderer::LetterboxViewport(1000, 1000, kWidest);
  EXPECT_EQ(square.x, 125);
  EXPECT_EQ(square.w, 750);
  // 540 x 960 is narrower than the limit and 768 x 1024 is exactly on it; both must keep the full
  // output without bars.
  for (auto [w, h] : {std::pair{540, 960}, std::pair{768, 1024}}) {
    oneline::IntRect tall = oneline::SceneRenderer::LetterboxViewport(w, h, kWidest);
    EXPECT_EQ(tall.x, 0) << w << " x " << h << " is not wider than 3:4";
    EXPECT_EQ(tall.w, w);
    EXPECT_EQ(tall.h, h);
  }
  // Drawn into the middle half: the bars show the letterbox colour, the world and UI are squeezed in.
  app.SetScreenSize({200, 800});
  shot.scene().SetViewport(oneline::IntRect{100, 0, 200, 800});
  UiImage({0, 0}, {20, 20}, kGreen);
  shot.Render(app);
  EXPECT_EQ(Diff(At(50, 400), C8(palette::letterbox)), 0);
  EXPECT_EQ(Diff(At(350, 400), C8(palette::letterbox)), 0);
  EXPECT_EQ(Diff(At(120, 100), C8(kBackground)), 0);
  EXPECT_EQ(Diff(At(200, 400), C8(kGreen)), 0);
}

// Reads the file with libpng directly, so that a mistake shared by the project's own PNG writer
// and reader can't hide. On failure it returns an empty vector and leaves w and h alone; the
// caller starts them at 0, so its size check fails before any pixel is indexed.
std::vector<uint8_t> ReadWithLibpng(const std::filesystem::path& path, int& w, int& h) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str())) return {};
  // The format has to be set between the two read calls: it makes libpng convert to four bytes a
  // pixel, and PNG_IMAGE_SIZE computes the buffer's size from it. The row stride of 0 below means
  // rows without padding.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
  w = int(image.width), h = int(image.height);
  return rgba;
}

TEST_F(Frame, PicturesAreWrittenAndReadBack) {
  Square({0, 0}, kRed, 0);
  UiImage({0, 300}, {100, 50}, kGreen);
  // The process id keeps test runs at the same time out of each other's folder. Nothing creates
  // "nested" here, so writing the picture has to make the missing folders.
  auto dir = std::filesystem::temp_directory_path() / ("oneline-draw-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  for (auto [w, h] : {std::pair{540, 960}, std::pair{720, 1280}, std::pair{1080, 1920}}) {
    auto file = dir / "nested" / (std::to_string(w) + ".png");
    std::string error;
    ASSERT_TRUE(oneline::RenderAppToPng(app, w, h, file, &error)) << error;
    EXPECT_EQ(app.screenSize(), (Vector2{400, 800})) << "the app's screen is restored";
    int rw = 0, rh = 0;
    std::vector<uint8_t> rgba = ReadWithLibpng(file, rw, rh);
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    // w is copied by name because C++17 doesn't let a lambda capture a structured binding
    // directly. Rows are packed, so pixel (5, 5) of a 540 wide picture starts at byte (5 * 540 +
    // 5) * 4 = 10820.
    auto px = [&, w = w](int x, int y) {
      return oneline::Color8{rgba[(size_t(y) * w + x) * 4], rgba[(size_t(y) * w + x) * 4 + 1],
                             rgba[(size_t(y) * w + x) * 4 + 2], rgba[(size_t(y) * w + x) * 4 + 3]};
    };
    EXPECT_EQ(Diff(px(w / 2, h / 2), C8(kRed)), 0);
    EXPECT_EQ(px(w / 2, h / 2).a, 255);
    EXPECT_EQ(Diff(px(5, 5), C8(kBackground)), 0);
    // The UI follows the screen: the image sits 300 canvas units above the centre at every size.
    float scale = std::min(float(w) / 400, float(h) / 800);
    // At 540 x 960 the scale is min(1.35, 1.2) = 1.2, which puts the image's centre at row 480 -
    // 360 = 120.
    EXPECT_EQ(Diff(px(w / 2, int(float(h) / 2 - 300 * scale)), C8(kGreen)), 0);
    auto ours = oneline::LoadPng(file);
    ASSERT_TRUE(ours.ok()) << ours.error();
    EXPECT_EQ(ours->rgba, rgba);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(Frame, PictureErrorsNameTheFileOrSize) {
  std::string error;
  EXPECT_FALSE(oneline::RenderAppToPng(app, 0, 100, "x.png", &error));
  EXPECT_NE(error.find("x.png"), std::string::npos) << error;
  EXPECT_NE(error.find("0x100"), std::string::npos) << error;
  // Folders can't be made under /proc, not even by root, so this write fails for whoever runs the
  // test.
  EXPECT_FALSE(oneline::RenderAppToPng(app, 50, 50, "/proc/oneline/cannot.png", &error));
  EXPECT_NE(error.find("/proc/oneline"), std::string::npos) << error;
  auto missing = oneline::LoadPng("/nonexistent/picture.png");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("/nonexistent/picture.png"), std::string::npos);
  auto notPng = std::filesystem::temp_directory_path() / "oneline-not-a.png";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // LoadPng opens the file.
  std::ofstream(notPng) << "hello";
  auto bad = oneline::LoadPng(notPng);
  EXPECT_FALSE(bad.ok());
  EXPECT_NE(bad.error().find(notPng.string()), std::string::npos);
  std::filesystem::remove(notPng);
}

TEST_F(Frame, NoCameraDrawsTheBackgroundAndTheUi) {
  app.Destroy(camera->gameObject());
  app.Step(0);
  UiImage({0, 0}, {50, 50}, kGreen);
  // The camera pointer is stale by now, so the sample must be given in pixels. Without a camera
  // the palette's background fills the frame, and no view is recorded.
  EXPECT_EQ(Diff(Draw({10, 10}, false), C8(palette::background)), 0);
  EXPECT_EQ(Diff(At(200, 400), C8(kGreen)), 0);
  EXPECT_FALSE(shot.scene().lastView().has_value());
}

}  // namespace
