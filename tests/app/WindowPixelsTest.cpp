#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DrawTestSupport.hpp"
#include "app/desktop/WindowPixels.hpp"
#include "app/draw/DrawContext.hpp"

namespace {
using oneline::Color8;
using oneline::DrawContext;
using oneline::RowSpan;

// A renderer that is not the window's software one draws the frame in memory and shows it through
// a texture; a renderer of a surface of our own stands in for the GPU here, so the shown pixels can
// be read back.
class WindowPixelsThroughATexture : public testing::Test {
 protected:
  void SetUp() override {
    shown.reset(SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(shown);
    renderer = SDL_CreateSoftwareRenderer(shown.get());
    ASSERT_NE(renderer, nullptr);
    pixels = std::make_unique<oneline::WindowPixels>(nullptr, renderer, false);
  }
  void TearDown() override {
    pixels.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
  }
  Color8 Shown(int x, int y) { return drawtest::PixelAt(shown.get(), x, y); }
  void Rect(DrawContext& ctx, float x0, float y0, float x1, float y1, Color8 c) {
    ctx.AddPolygon({ctx.AddVertex({x0, y0}, c), ctx.AddVertex({x1, y0}, c), ctx.AddVertex({x1, y1}, c),
                    ctx.AddVertex({x0, y1}, c)});
  }

  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shown{nullptr, &SDL_FreeSurface};
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<oneline::WindowPixels> pixels;
};

TEST_F(WindowPixelsThroughATexture, ShowsTheFrameAndThenOnlyItsChangedRows) {
  DrawContext ctx(*pixels, 0);
  EXPECT_EQ(ctx.width(), 40);
  EXPECT_EQ(ctx.height(), 30);
  const Color8 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  ctx.BeginFrame();
  Rect(ctx, 0, 0, 40, 30, red);
  ctx.EndFrame();
  pixels->Present({}, true);
  EXPECT_EQ(Shown(5, 5), red);
  EXPECT_EQ(Shown(39, 29), red);

  // The next frame changes rows 10 to 20 only; those rows go to the texture, the rest is kept.
  SDL_FillRect(shown.get(), nullptr, SDL_MapRGB(shown->format, 0, 255, 0));
  ctx.BeginFrame();
  Rect(ctx, 0, 0, 40, 30, red);
  Rect(ctx, 10, 10, 20, 20, blue);
  ctx.EndFrame();
  ASSERT_FALSE(ctx.lastRows().empty());
  for (const RowSpan& r : ctx.lastRows()) EXPECT_TRUE(r.top >= 0 && r.bottom <= 30);
  pixels->Present({}, false);
  EXPECT_EQ(Shown(15, 15), blue);
  EXPECT_EQ(Shown(5, 15), red);
  EXPECT_EQ(Shown(5, 2), red) << "the texture kept the rows not drawn again";
}

}  // namespace
