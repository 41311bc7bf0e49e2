#include <gtest/gtest.h>

#include <memory>

#include "DrawTestSupport.hpp"
#include "app/draw/DrawContext.hpp"
#include "app/draw/LineDrawer.hpp"
#include "app/draw/Png.hpp"
#include "app/draw/StrokeBuilder.hpp"

namespace {
using drawtest::Diff;
using drawtest::PixelAt;
using engine::Color;
using engine::Vector2;
using oneline::DrawContext;
using oneline::LineDrawer;
using oneline::StrokeBuilder;
using oneline::StrokePoint;

// A black picture in memory.
struct Picture {
  oneline::MemoryPixels out;
  std::unique_ptr<DrawContext> ctx;
  Picture(int w, int h, int threads = 0) {
    out.frame().Resize(w, h);
    ctx = std::make_unique<DrawContext>(out, threads);
    ctx->Clear(Color::black());
  }
  oneline::Color8 At(int x, int y) {
    ctx->Flush();
    return PixelAt(out.frame().target(), x, y);
  }
  int Count(auto&& pred) {
    ctx->Flush();
    int n = 0;
    for (int y = 0; y < out.frame().height(); ++y)
      for (int x = 0; x < out.frame().width(); ++x) n += pred(PixelAt(out.frame().target(), x, y), x, y) ? 1 : 0;
    return n;
  }
};

// The same shapes through SDL's own geometry rendering into a software surface, for comparison.
struct SdlPicture {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface;
  SdlPicture(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface) {
    drawtest::Fill(surface.get(), {0, 0, 0, 255});
  }
  void Draw(const DrawContext::Recording& r) {
    std::vector<SDL_Vertex> vertices;
    for (const oneline::Vertex& v : r.vertices)
      vertices.push_back({{v.position.x, v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {0, 0}});
    std::vector<int> indices;
    for (const auto& part : r.shapes)
      for (int k = 1; k + 1 < part.count; ++k)
        indices.insert(indices.end(), {r.corners[size_t(part.first)], r.corners[size_t(part.first + k)],
                                       r.corners[size_t(part.first + k + 1)]});
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
    SDL_RenderFlush(renderer);
    SDL_DestroyRenderer(renderer);
  }
  oneline::Color8 At(int x, int y) { return PixelAt(surface.get(), x, y); }
};

std::vector<StrokePoint> Arc(Vector2 c, float r, float from, float to, int n, float halfWidth, oneline::Color8 color) {
  std::vector<StrokePoint> pts;
  for (int i = 0; i < n; ++i) {
    float a = (from + (to - from) * float(i) / float(n - 1)) * engine::math::Deg2Rad;
    pts.push_back({c + Vector2{std::cos(a), std::sin(a)} * r, halfWidth, color});
  }
  return pts;
}

TEST(StrokeBuilder, TranslucentCurveBlendsEachPixelOnce) {
  // Bends of every sharpness a traced stroke makes, each mitred on the inside.
  struct Case {
    const char* name;
    int points;
    float sweep;
  };
  const Case cases[] = {{"gentle", 60, 90}, {"quarter turns", 5, 300}, {"tight", 24, 330}};
  for (const Case& c : cases) {
    Picture p(200, 200);
    StrokeBuilder().Append(*p.ctx, Arc({100, 100}, 60, 0, c.sweep, c.points, 10, {255, 255, 255, 128}));
    int once = p.Count([](oneline::Color8 px, int, int) { return px.r == 128; });
    int over = p.Count([](oneline::Color8 px, int, int) { return px.r > 129; });
    EXPECT_GT(once, 1000) << c.name;
    EXPECT_EQ(over, 0) << c.name;
  }
}

TEST(StrokeBuilder, RoundCapsAndWidthMatchTheGeometry) {
  Picture p(120, 60);
  StrokeBuilder().Append(
      *p.ctx, std::vector<StrokePoint>{{{30, 30}, 8, {255, 255, 255, 255}}, {{90, 30}, 8, {255, 255, 255, 255}}});
  // Solid across the width, soft only at the last pixel, round past the ends.
  for (int x : {30, 60, 89}) {
    EXPECT_EQ(p.At(x, 30).r, 255);
    EXPECT_EQ(p.At(x, 23).r, 255);
    EXPECT_EQ(p.At(x, 36).r, 255);
    EXPECT_EQ(p.At(x, 20).r, 0);
    EXPECT_EQ(p.At(x, 39).r, 0);
  }
  EXPECT_EQ(p.At(24, 30).r, 255);
  EXPECT_EQ(p.At(20, 30).r, 0);
  EXPECT_EQ(p.At(95, 30).r, 255);
  EXPECT_EQ(p.At(99, 30).r, 0);
  // The cap is round: its corner stays dark.
  EXPECT_EQ(p.At(23, 23).r, 0);
  EXPECT_EQ(p.At(23, 36).r, 0);
  // Area close to a capsule's.
  float expected = 60 * 16 + 3.14159f * 64;
  int lit = p.Count([](oneline::Color8 px, int, int) { return px.r > 0; });
  EXPECT_NEAR(float(lit), expected, expected * 0.06f);
}

TEST(StrokeBuilder, FlatCapsStopAtTheEnds) {
  Picture p(120, 60);
  StrokeBuilder b;
  b.roundCaps = false;
  b.Append(*p.ctx, std::vector<StrokePoint>{{{30, 30}, 8, {255, 255, 255, 255}}, {{90, 30}, 8, {255, 255, 255, 255}}});
  EXPECT_EQ(p.At(31, 30).r, 255);
  EXPECT_EQ(p.At(28, 30).r, 0);
  EXPECT_EQ(p.At(92, 30).r, 0);
}

TEST(StrokeBuilder, SkipsDegenerateInput) {
  Picture p(64, 64);
  StrokeBuilder b;
  b.Append(*p.ctx, std::vector<StrokePoint>{});
  b.Append(*p.ctx, std::vector<StrokePoint>{{{10, 10}, 5, {255, 255, 255, 255}}});
  b.Append(*p.ctx,
           std::vector<StrokePoint>{{{10, 10}, 5, {255, 255, 255, 255}}, {{10.01f, 10}, 5, {255, 255, 255, 255}}});
  b.Append(*p.ctx, std::vector<StrokePoint>{{{NAN, 10}, 5, {255, 255, 255, 255}}, {{20, 20}, 5, {255, 255, 255, 255}}});
  EXPECT_EQ(p.Count([](oneline::Color8 px, int, int) { return px.r > 0; }), 0);
  // A point repeated in the middle (a finger holding still) changes nothing.
  Picture q(64, 64), r(64, 64);
  oneline::Color8 w{255, 255, 255, 255};
  b.Append(*q.ctx, std::vector<StrokePoint>{{{10, 30}, 4, w}, {{30, 30}, 4, w}, {{50, 40}, 4, w}});
  b.Append(*r.ctx, std::vector<StrokePoint>{{{10, 30}, 4, w}, {{30, 30}, 4, w}, {{30, 30}, 4, w}, {{50, 40}, 4, w}});
  EXPECT_EQ(q.Count([&](oneline::Color8 px, int x, int y) { return Diff(px, r.At(x, y)) != 0; }), 0);
}

TEST(StrokeBuilder, ClosedStrokeHasNoSeam) {
  Picture p(200, 200);
  auto ring = Arc({100, 100}, 60, 0, 360, 41, 6, {255, 255, 255, 128});
  ring.pop_back();
  StrokeBuilder b;
  b.closed = true;
  b.Append(*p.ctx, ring);
  EXPECT_EQ(p.Count([](oneline::Color8 px, int, int) { return px.r > 129; }), 0);
  // Lit all the way round, including where the ring closes.
  for (int deg = 0; deg < 360; deg += 10) {
    float a = float(deg) * engine::math::Deg2Rad;
    EXPECT_EQ(p.At(int(100 + 60 * std::cos(a)), int(100 + 60 * std::sin(a))).r, 128) << deg;
  }
}

// A horizontal line 300 px long, 20 px wide, through the middle of a 400 x 100 picture.
struct MaterialShot {
  Picture p{400, 100};
  std::vector<Vector2> points;
  explicit MaterialShot(const char* material, const engine::Gradient& g, float alpha = 1) {
    for (int i = 0; i <= 10; ++i) points.push_back({50 + 30.0f * float(i), 50});
    LineDrawer::Draw(*p.ctx, {points, 20, 20, g, material, alpha});
    p.ctx->Flush();
  }
  float Coverage(int y) {
    int lit = 0;
    for (int x = 50; x < 350; ++x) lit += p.At(x, y).r + p.At(x, y).g + p.At(x, y).b > 30 ? 1 : 0;
    return float(lit) / 300;
  }
  int Differences(MaterialShot& other) {
    return p.Count([&](oneline::Color8 c, int x, int y) { return Diff(c, other.p.At(x, y)) > 0; });
  }
};

const engine::Gradient kRedToBlue({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {1, 1}});
const engine::Gradient kWhite(Color::white());

TEST(LineDrawer, UnknownMaterialsDrawPlain) {
  MaterialShot plain("plain", kRedToBlue), unknown("velvet", kRedToBlue), empty("", kRedToBlue);
  EXPECT_EQ(plain.Differences(unknown), 0);
  EXPECT_EQ(plain.Differences(empty), 0);
  EXPECT_FALSE(LineDrawer::IsKnownMaterial("velvet"));
  for (const char* m : {"plain", "dashed", "dotted", "glow", "rainbow"})
    EXPECT_TRUE(LineDrawer::IsKnownMaterial(m)) << m;
}

TEST(LineDrawer, MaterialsShapeTheLine) {
  MaterialShot plain("plain", kRedToBlue), dashed("dashed", kRedToBlue), dotted("dotted", kRedToBlue),
      glow("glow", kRedToBlue);
  EXPECT_GT(plain.Coverage(50), 0.99f);
  float dashes = dashed.Coverage(50), dots = dotted.Coverage(50);
  EXPECT_GT(dashes, 0.4f);
  EXPECT_LT(dashes, 0.85f);
  EXPECT_GT(dots, 0.25f);
  EXPECT_LT(dots, dashes);
  // Gaps really are empty, and there are several of them.
  int gaps = 0;
  for (int x = 51; x < 350; ++x)
    if (dashed.p.At(x, 50).r + dashed.p.At(x, 50).b <= 30 && dashed.p.At(x - 1, 50).r + dashed.p.At(x - 1, 50).b > 30)
      ++gaps;
  EXPECT_GE(gaps, 4);
  // The glow lights a halo beyond the line's edge, where the plain line leaves black.
  EXPECT_EQ(plain.Coverage(50 - 16), 0.0f);
  EXPECT_GT(glow.Coverage(50 - 16), 0.9f);
  EXPECT_LT(glow.p.At(200, 50 - 16).r + glow.p.At(200, 50 - 16).b, plain.p.At(200, 50).r + plain.p.At(200, 50).b);
}

TEST(LineDrawer, GradientFollowsTheArcLength) {
  // Points bunched at the start must not drag the colours along with them.
  Picture p(400, 100);
  std::vector<Vector2> pts{{50, 50}, {52, 50}, {54, 50}, {56, 50}, {58, 50}, {350, 50}};
  LineDrawer::Draw(*p.ctx, {pts, 20, 20, kRedToBlue, "plain"});
  oneline::Color8 quarter = p.At(50 + 75, 50), middle = p.At(200, 50);
  EXPECT_NEAR(quarter.r, 191, 6);
  EXPECT_NEAR(quarter.b, 64, 6);
  EXPECT_NEAR(middle.r, 128, 6);
}

TEST(LineDrawer, GradientKeysBetweenPointsAreHonoured) {
  // Three colour keys on a two-point line: the middle key shows in the middle.
  engine::Gradient rgb({{{1, 0, 0, 1}, 0}, {{0, 1, 0, 1}, 0.5f}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {1, 1}});
  Picture p(400, 100);
  std::vector<Vector2> pts{{50, 50}, {350, 50}};
  LineDrawer::Draw(*p.ctx, {pts, 20, 20, rgb, "plain"});
  oneline::Color8 mid = p.At(200, 50);
  EXPECT_GT(mid.g, 245);
  EXPECT_LT(mid.r, 10);
  EXPECT_LT(mid.b, 10);
}

TEST(LineDrawer, WidthRunsFromStartToEnd) {
  Picture p(400, 100);
  std::vector<Vector2> pts{{50, 50}, {350, 50}};
  LineDrawer::Draw(*p.ctx, {pts, 40, 8, kWhite, "plain"});
  auto height = [&](int x) {
    int n = 0;
    for (int y = 0; y < 100; ++y) n += p.At(x, y).r > 128 ? 1 : 0;
    return n;
  };
  EXPECT_NEAR(height(60), 39, 2);
  EXPECT_NEAR(height(200), 24, 2);
  EXPECT_NEAR(height(340), 9, 2);
}

TEST(LineDrawer, RainbowRunsThroughTheHuesKeepingAlpha) {
  MaterialShot rainbow("rainbow", kWhite);
  oneline::Color8 start = rainbow.p.At(55, 50), middle = rainbow.p.At(200, 50), end = rainbow.p.At(345, 50);
  EXPECT_GT(start.r, 200);
  EXPECT_LT(start.b, 80);
  EXPECT_GT(middle.g, 200);
  EXPECT_LT(middle.r, 120);
  EXPECT_GT(end.b, 150);
  EXPECT_GT(end.r, 150);
  MaterialShot faint("rainbow", engine::Gradient({{Color::white(), 0}, {Color::white(), 1}}, {{0.5f, 0}, {0.5f, 1}}));
  oneline::Color8 half = faint.p.At(200, 50);
  EXPECT_NEAR(half.g, middle.g / 2, 4);
}

TEST(LineDrawer, AlphaFadesTheWholeLine) {
  MaterialShot solid("plain", kWhite), faded("plain", kWhite, 0.25f);
  EXPECT_EQ(solid.p.At(200, 50).r, 255);
  EXPECT_NEAR(faded.p.At(200, 50).r, 64, 1);
}

TEST(DrawContext, FastFillMatchesSdlGeometry) {
  // The same lines through SDL's geometry rendering and through our fill.
  Picture direct(300, 200);
  SdlPicture sdl(300, 200);
  {
    std::vector<Vector2> wave;
    for (int i = 0; i <= 30; ++i) wave.push_back({20 + 260.0f * float(i) / 30, 100 + 60 * std::sin(float(i) / 5)});
    direct.ctx->Flush();  // the black ground, which the other picture has already
    const DrawContext::Position from = direct.ctx->Here();
    LineDrawer::Draw(*direct.ctx, {wave, 18, 10, kRedToBlue, "plain"});
    // Opaque: SDL's own filler blends some shared-edge pixels twice, which would show as a difference.
    LineDrawer::Draw(*direct.ctx, {wave, 10, 10, kWhite, "dashed"});
    DrawContext::Recording shapes;
    ASSERT_TRUE(direct.ctx->Capture(from, shapes));
    sdl.Draw(shapes);
    direct.ctx->Flush();
  }
  oneline::SavePng(direct.out.frame().target(), drawtest::OutputDir() / "fill-direct.png");
  // They may differ by rounding where an edge crosses a pixel, nowhere else.
  auto edge = [&](int x, int y) {
    oneline::Color8 centre = direct.At(x, y);
    int contrast = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        contrast = std::max(contrast, Diff(centre, direct.At(std::clamp(x + dx, 0, 299), std::clamp(y + dy, 0, 199))));
    return contrast > 20;
  };
  // SDL's filler, rounding vertices to a coarse grid, now and then leaves a pixel out where two of
  // its triangles meet (there the white dash shows the line under it); ours must never be the one
  // with the hole.
  auto brightness = [](oneline::Color8 c) { return int(c.r) + c.g + c.b; };
  long total = 0;
  int holesInOurs = 0, holesInSdl = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      oneline::Color8 a = direct.At(x, y), b = sdl.At(x, y);
      int d = Diff(a, b);
      total += d;
      if (d <= 24 || edge(x, y)) continue;
      if (brightness(a) < brightness(b))
        ++holesInOurs;
      else
        ++holesInSdl;
    }
  EXPECT_LT(double(total) / (300 * 200), 3.0);
  EXPECT_EQ(holesInOurs, 0);
  EXPECT_LT(holesInSdl, 300 * 200 / 1000);
}

TEST(DrawContext, HelperThreadsDrawTheSamePicture) {
  // Enough shapes to be split into bands, some crossing band borders, translucent over each other.
  Picture one(320, 480, 0), many(320, 480, 3);
  for (Picture* p : {&one, &many}) {
    for (int i = 0; i < 40; ++i) {
      std::vector<Vector2> pts;
      for (int k = 0; k <= 12; ++k)
        pts.push_back({20 + 280.0f * float(k) / 12, 30 + 11.0f * float(i) + 25 * std::sin(float(k + i) / 3)});
      LineDrawer::Draw(*p->ctx, {pts, 9, 14, kRedToBlue, i % 3 == 0 ? "glow" : "plain", i % 2 ? 0.6f : 1.0f});
    }
    ASSERT_GE(p->ctx->pendingShapes(), 48u);
    p->ctx->Flush();
  }
  EXPECT_EQ(one.Count([&](oneline::Color8 c, int x, int y) { return Diff(c, many.At(x, y)) != 0; }), 0);
  EXPECT_GT(one.Count([](oneline::Color8 c, int, int) { return c.r + c.b > 0; }), 320 * 480 / 3);
}

}  // namespace

namespace {

// An opaque clear of everything is a fill like any other; a clear under a clip, or a translucent
// one, sets the pixels it reaches to its colour as it is, in its place in the drawing order.
TEST(DrawContext, AClearUnderAClipOrTranslucentSetsItsPixels) {
  Picture p(20, 20);
  p.ctx->SetClip(oneline::IntRect{5, 6, 4, 3});
  p.ctx->Clear({1, 0, 0, 0.5f});
  p.ctx->SetClip(std::nullopt);
  const oneline::Color8 set{255, 0, 0, 128}, black{0, 0, 0, 255};
  EXPECT_EQ(p.Count([&](oneline::Color8 c, int, int) { return c == set; }), 12);
  EXPECT_EQ(p.Count([&](oneline::Color8 c, int, int) { return c == black; }), 400 - 12);
  EXPECT_EQ(p.At(5, 6), set);
  EXPECT_EQ(p.At(4, 6), black);
  p.ctx->Clear({0, 1, 0, 0.5f});
  EXPECT_EQ(p.Count([&](oneline::Color8 c, int, int) { return c == oneline::Color8{0, 255, 0, 128}; }), 400);
}

}  // namespace
