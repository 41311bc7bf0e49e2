/*
 * Draws small shapes into SDL surfaces with SpanRasterizer and checks the colours that land there.
 * Surface owns the pixels together with a PixelTarget onto the same memory: a test hands target to
 * a fill call, then reads the result back through At and CountIf. Whole coordinates are pixel
 * corners, so the pixel at x has its centre at x + 0.5, and the expected counts and colours follow
 * from that.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "DrawTestSupport.hpp"
#include "app/desktop/WindowPixels.hpp"
#include "app/draw/SpanRasterizer.hpp"

namespace {
using drawtest::PixelAt;
using oneline::Color8;
using oneline::IntRect;
using oneline::PixelTarget;
using oneline::SpanRasterizer;
using oneline::Vertex;

// target refers to pixels that s owns, so s has to be created first and the Surface must outlive
// the draws made into it.
struct Surface {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s;
  PixelTarget target;
  Surface(int w, int h, Uint32 format = SDL_PIXELFORMAT_ARGB8888)
      : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), &SDL_FreeSurface) {
    // Starting from opaque black lets the tests read r == 0 as untouched and work out blends by
    // hand.
    drawtest::Fill(s.get(), {0, 0, 0, 255});
    // Precondition: format is one that PixelsOfSurface accepts. A 16-bit format gives an empty
    // optional, as the channel order test shows.
    target = *oneline::PixelsOfSurface(s.get());
  }
  Color8 At(int x, int y) const { return PixelAt(s.get(), x, y); }
  int CountIf(auto&& pred) const {
    int n = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
};

Vertex V(float x, float y, Color8 c) { return {{x, y}, c}; }

TEST(SpanRasterizer, PixelAlignedQuadCoversExactlyItsPixels) {
  Surface s(32, 32);
  Color8 white{255, 255, 255, 255};
  Vertex v[] = {V(4, 6, white), V(20, 6, white), V(20, 16, white), V(4, 16, white)};
  int idx[] = {0, 1, 2, 0, 2, 3};
  SpanRasterizer().FillTriangles(s.target, v, 4, idx, 6);
  // Columns 4 to 19 and rows 6 to 15 have their centres inside, which makes 160 pixels. The edges
  // at x = 20 and y = 16 exclude the pixels that start there.
  EXPECT_EQ(s.CountIf([](Color8 c) { return c.r == 255; }), 16 * 10);
  EXPECT_EQ(s.At(4, 6).r, 255);
  EXPECT_EQ(s.At(19, 15).r, 255);
  EXPECT_EQ(s.At(20, 15).r, 0);
  EXPECT_EQ(s.At(3, 6).r, 0);
  EXPECT_EQ(s.At(4, 16).r, 0);
}

TEST(SpanRasterizer, TrianglesSharingAnEdgeBlendEachPixelOnce) {
  // A translucent fan of thin triangles around one centre: any pixel covered twice would come out
  // brighter than one blend of half-white over black.
  Surface s(64, 64);
  // Alpha 128 white over black gives 255 * 128 / 255 = 128. A second layer would lift that to
  // about 192, which the count of other values catches.
  Color8 half{255, 255, 255, 128};
  std::vector<Vertex> v{V(31.3f, 32.7f, half)};
  // The last step, k = 37, is a full turn and lands back on the first rim point to within
  // rounding, which closes the fan. Fractional centre and radii make the edges cut through pixels
  // at varied offsets.
  for (int k = 0; k <= 37; ++k) {
    float a = float(k) / 37 * 6.2831853f;
    v.push_back(V(31.3f + 27.1f * std::cos(a), 32.7f + 25.3f * std::sin(a), half));
  }
  std::vector<int> idx;
  for (int k = 1; k + 1 < int(v.size()); ++k) idx.insert(idx.end(), {0, k, k + 1});
  SpanRasterizer().FillTriangles(s.target, v.data(), int(v.size()), idx.data(), int(idx.size()));
  int once = s.CountIf([](Color8 c) { return c.r == 128; });
  int other = s.CountIf([](Color8 c) { return c.r != 0 && c.r != 128; });
  // The ellipse covers about pi * 27.1 * 25.3 = 2150 pixels, so this loose floor stops an empty
  // picture from passing.
  EXPECT_GT(once, 1500);
  EXPECT_EQ(other, 0);
}

TEST(SpanRasterizer, ColoursInterpolateAcrossTheTriangle) {
  // With 101 columns the centre of column 50 is at 50.5, exactly halfway, so both channels come
  // out near 127.5. Column 0 is sampled at 0.5, where red is about 253.7 rather than 255.
  Surface s(101, 20);
  Color8 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  Vertex v[] = {V(0, 0, red), V(101, 0, blue), V(101, 20, blue), V(0, 20, red)};
  int idx[] = {0, 1, 2, 0, 2, 3};
  SpanRasterizer().FillTriangles(s.target, v, 4, idx, 6);
  EXPECT_GT(s.At(0, 10).r, 250);
  EXPECT_LT(s.At(0, 10).b, 5);
  EXPECT_GT(s.At(100, 10).b, 250);
  EXPECT_NEAR(s.At(50, 10).r, 128, 3);
  EXPECT_NEAR(s.At(50, 10).b, 128, 3);
  // Monotonic from one end to the other.
  for (int x = 1; x < 101; ++x) EXPECT_LE(s.At(x, 10).r, s.At(x - 1, 10).r);
}

TEST(SpanRasterizer, BlendsSourceOverLikeSdl) {
  struct Case {
    Color8 dst, src;
  };
  const Case cases[] = {{{0, 0, 0, 255}, {255, 255, 255, 128}},
                        {{200, 100, 50, 255}, {10, 20, 240, 64}},
                        {{255, 255, 255, 255}, {0, 0, 0, 255}},
                        {{12, 34, 56, 255}, {255, 0, 0, 0}}};
  for (const Case& c : cases) {
    Surface ours(4, 4), sdl(4, 4);
    drawtest::Fill(ours.s.get(), c.dst);
    drawtest::Fill(sdl.s.get(), c.dst);
    Vertex v[] = {V(0, 0, c.src), V(4, 0, c.src), V(4, 4, c.src), V(0, 4, c.src)};
    int idx[] = {0, 1, 2, 0, 2, 3};
    SpanRasterizer().FillTriangles(ours.target, v, 4, idx, 6);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl.s.get());
    ASSERT_NE(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.src.r, c.src.g, c.src.b, c.src.a);
    SDL_Rect all{0, 0, 4, 4};
    SDL_RenderFillRect(r, &all);
    // The renderer queues its draw commands, so the fill has to be flushed to the surface before
    // the pixels are compared.
    SDL_RenderFlush(r);
    SDL_DestroyRenderer(r);
    EXPECT_LE(drawtest::Diff(ours.At(2, 2), sdl.At(2, 2)), 1)
        << "src alpha " << int(c.src.a) << ": ours " << int(ours.At(2, 2).r) << " sdl " << int(sdl.At(2, 2).r);
  }
}

// A translucent run blends each pixel as a run of one pixel would (runs are blended several pixels
// at a time where the processor allows), within a byte of the exact source-over mix.
TEST(SpanRasterizer, TranslucentRunsBlendEachPixelAsAlone) {
  constexpr int kW = 259;  // not a multiple of the pixels blended together
  const Color8 sources[] = {{255, 255, 255, 1}, {10, 200, 90, 77}, {250, 3, 128, 128}, {0, 0, 0, 254}};
  for (Color8 src : sources) {
    Surface run(kW, 1), alone(kW, 1);
    for (Surface* s : {&run, &alone})
      for (int x = 0; x < kW; ++x) {
        // The destination differs from column to column, so a pixel blended with its neighbour's
        // value shows up. At x = 100 it is red 100, green 155 and blue 700 & 255 = 188.
        Uint32 v = SDL_MapRGBA(s->s->format, Uint8(x), Uint8(255 - x % 256), Uint8((x * 7) & 255), 255);
        std::memcpy(static_cast<Uint8*>(s->s->pixels) + x * 4, &v, 4);
      }
    int ids[] = {0, 1, 2, 3};
    Vertex whole[] = {V(0, 0, src), V(kW, 0, src), V(kW, 1, src), V(0, 1, src)};
    SpanRasterizer().FillPolygon(run.target, whole, ids, 4);
    for (int x = 0; x < kW; ++x) {
      float l = float(x), r = float(x + 1);
      Vertex one[] = {V(l, 0, src), V(r, 0, src), V(r, 1, src), V(l, 1, src)};
      SpanRasterizer().FillPolygon(alone.target, one, ids, 4);
    }
    // The unrounded expected value: source 10 at alpha 77 over 100 gives (770 + 100 * 178) / 255,
    // about 72.8, and the stored byte may lie up to 1 away.
    auto mix = [&](int s, int d) { return (s * src.a + d * (255 - src.a)) / 255.0; };
    for (int x = 0; x < kW; ++x) {
      Color8 got = run.At(x, 0), one = alone.At(x, 0);
      ASSERT_EQ((std::vector<int>{got.r, got.g, got.b, got.a}), (std::vector<int>{one.r, one.g, one.b, one.a}))
          << "pixel " << x << " under alpha " << int(src.a);
      EXPECT_NEAR(got.r, mix(src.r, x % 256), 1.0);
      EXPECT_NEAR(got.g, mix(src.g, 255 - x % 256), 1.0);
      EXPECT_NEAR(got.b, mix(src.b, (x * 7) & 255), 1.0);
    }
  }
}

TEST(SpanRasterizer, ClipKeepsPixelsOutsideUntouched) {
  Surface s(40, 40);
  Color8 white{255, 255, 255, 255};
  Vertex v[] = {V(0, 0, white), V(40, 0, white), V(40, 40, white), V(0, 40, white)};
  int idx[] = {0, 1, 2, 0, 2, 3};
  SpanRasterizer r;
  // Position and size, so columns 10 to 21 and rows 5 to 11; (22, 11) is the first pixel past the
  // right edge.
  IntRect clip{10, 5, 12, 7};
  r.SetClip(&clip);
  r.FillTriangles(s.target, v, 4, idx, 6);
  EXPECT_EQ(s.CountIf([](Color8 c) { return c.r == 255; }), 12 * 7);
  EXPECT_EQ(s.At(10, 5).r, 255);
  EXPECT_EQ(s.At(9, 5).r, 0);
  EXPECT_EQ(s.At(22, 11).r, 0);
}

TEST(SpanRasterizer, IgnoresDegenerateAndOffTargetTriangles) {
  Surface s(16, 16);
  Color8 white{255, 255, 255, 255};
  Vertex flat[] = {V(1, 1, white), V(8, 8, white), V(15, 15, white)};
  Vertex outside[] = {V(-50, -50, white), V(-20, -50, white), V(-20, -20, white)};
  // The corners are a million pixels away and the point faces down. Near y = 0 the triangle is
  // still about a million pixels wide, so it covers the whole target.
  Vertex huge[] = {V(-1e6f, -1e6f, white), V(1e6f, -1e6f, white), V(0, 1e6f, white)};
  SpanRasterizer r;
  // With a null index array the vertices are taken in order, three to a triangle, as the huge
  // triangle below confirms.
  r.FillTriangles(s.target, flat, 3, nullptr, 0);
  r.FillTriangles(s.target, outside, 3, nullptr, 0);
  EXPECT_EQ(s.CountIf([](Color8 c) { return c.r != 0; }), 0);
  r.FillTriangles(s.target, huge, 3, nullptr, 0);
  EXPECT_EQ(s.CountIf([](Color8 c) { return c.r == 255; }), 16 * 16);
  int bad[] = {0, 1, 7};
  r.FillTriangles(s.target, flat, 3, bad, 3);  // an index past the vertices is skipped, not read
}

// A sliver whose colour changes across a width of a millionth of a pixel has a colour plane far too
// steep for 16.16 fixed point; it is drawn with saturated colours, never an out-of-range conversion.
TEST(SpanRasterizer, ThinTrianglesWithSteepColourPlanesDrawWithinTheirColours) {
  Surface s(64, 64);
  Color8 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  // Floats near 2 are about 2.4e-7 apart, so even the 1e-6 width survives the addition and the
  // colour still changes across a non-zero distance.
  const float widths[] = {1e-6f, 1e-3f, 0.02f};
  for (float w : widths) {
    Vertex sliver[] = {V(2, 2, red), V(2 + w, 2, blue), V(60, 60, red)};
    SpanRasterizer().FillTriangles(s.target, sliver, 3, nullptr, 0);
  }
  // Neither corner colour has green, so a green pixel would mean that a channel left its range or
  // spilled into the next.
  EXPECT_EQ(s.CountIf([](Color8 c) { return c.g != 0; }), 0);
}

TEST(PixelTarget, ReadsChannelOrderOfCommonFormats) {
  for (Uint32 format :
       {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGRA8888}) {
    Surface s(4, 4, format);
    // Three different values make a swapped pair of channels visible. SDL_PIXELFORMAT_RGB888 holds
    // no alpha, yet the pixel must read back as 255.
    Color8 c{200, 100, 50, 255};
    Vertex v[] = {V(0, 0, c), V(4, 0, c), V(4, 4, c), V(0, 4, c)};
    int idx[] = {0, 1, 2, 0, 2, 3};
    SpanRasterizer().FillTriangles(s.target, v, 4, idx, 6);
    Color8 got = s.At(1, 1);
    EXPECT_EQ(got.r, 200) << SDL_GetPixelFormatName(format);
    EXPECT_EQ(got.g, 100) << SDL_GetPixelFormatName(format);
    EXPECT_EQ(got.b, 50) << SDL_GetPixelFormatName(format);
    EXPECT_EQ(got.a, 255) << SDL_GetPixelFormatName(format);
  }
  auto eight = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>(
      SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 16, SDL_PIXELFORMAT_RGB565), &SDL_FreeSurface);
  EXPECT_FALSE(oneline::PixelsOfSurface(eight.get()).has_value());
}

TEST(SpanRasterizer, ConvexPolygonCoversWhatItsTrianglesCover) {
  // An octagon as one polygon and as its fan of triangles: the same pixels.
  Surface poly(64, 64), fan(64, 64);
  Color8 c{200, 120, 40, 255};
  std::vector<Vertex> v;
  for (int k = 0; k < 8; ++k) {
    float a = float(k) / 8 * 6.2831853f + 0.3f;
    v.push_back(V(31.7f + 22.3f * std::cos(a), 30.2f + 25.9f * std::sin(a), c));
  }
  int ids[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  SpanRasterizer().FillPolygon(poly.target, v.data(), ids, 8);
  for (int k = 1; k + 1 < 8; ++k) SpanRasterizer().FillTriangle(fan.target, v[0], v[size_t(k)], v[size_t(k + 1)]);
  EXPECT_GT(poly.CountIf([](Color8 p) { return p.r == 200; }), 1200);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(poly.At(x, y).r, fan.At(x, y).r) << x << "," << y;
}

TEST(SpanRasterizer, PolygonsTilingAPlaneBlendEachPixelOnce) {
  // A grid of skewed quads sharing every edge, translucent: no pixel twice, none missed inside.
  Surface s(80, 80);
  Color8 half{255, 255, 255, 128};
  std::vector<Vertex> v;
  const int n = 6;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      v.push_back(
          V(5.3f + 11.7f * float(i) + 1.9f * float(j), 4.1f + 10.9f * float(j) + 2.3f * std::sin(float(i)), half));
  SpanRasterizer r;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // The vertices lie row by row, 7 to a row, and the ids go round the outline of the cell: j =
      // 1, i = 2 gives 9, 10, 17, 16.
      int q[4] = {j * (n + 1) + i, j * (n + 1) + i + 1, (j + 1) * (n + 1) + i + 1, (j + 1) * (n + 1) + i};
      r.FillPolygon(s.target, v.data(), q, 4);
    }
  EXPECT_EQ(s.CountIf([](Color8 p) { return p.r != 0 && p.r != 128; }), 0);
  // The grid reaches past this window on all sides, so a black pixel here would be a gap between
  // two quads.
  for (int y = 20; y < 50; ++y)
    for (int x = 30; x < 60; ++x) ASSERT_EQ(s.At(x, y).r, 128) << x << "," << y;
}

TEST(SpanRasterizer, ConcavePolygonFallsBackToItsFan) {
  // An arrow head whose fan from the tip covers exactly the shape.
  Surface s(40, 40);
  Color8 c{255, 255, 255, 255};
  // The tip has to come first: the fan (0, 1, 2), (0, 2, 3) splits the shape at the notch, whereas
  // a fan from vertex 1 would start with (1, 2, 3) and fill the notch.
  Vertex v[] = {V(20, 2, c), V(38, 38, c), V(20, 26, c), V(2, 38, c)};
  int ids[4] = {0, 1, 2, 3};
  SpanRasterizer().FillPolygon(s.target, v, ids, 4);
  EXPECT_EQ(s.At(20, 30).r, 0);  // the notch stays empty
  EXPECT_EQ(s.At(20, 15).r, 255);
  EXPECT_EQ(s.At(34, 32).r, 255);
}

TEST(SpanRasterizer, PolygonColourIsThePlaneThroughItsCorners) {
  Surface s(100, 40);
  Color8 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  Vertex v[] = {V(0, 0, red), V(100, 0, blue), V(100, 40, blue), V(0, 40, red)};
  int ids[4] = {0, 1, 2, 3};
  SpanRasterizer().FillPolygon(s.target, v, ids, 4);
  // Column 25 is sampled at 25.5, which gives red 255 * 0.745 = 190. Rows 5 and 35 must match the
  // same value, since the colour does not change with y.
  EXPECT_NEAR(s.At(25, 5).r, 191, 2);
  EXPECT_NEAR(s.At(25, 35).r, 191, 2);
  EXPECT_NEAR(s.At(75, 20).b, 191, 2);
}

}  // namespace

namespace {

// A full mask of 10 x 4 pixels, a quarter turn about its centre, covers the 4 x 10 pixels around
// that centre and nothing else; stretched twice as wide it covers twice the pixels.
TEST(SpanRasterizer, TurnedMaskCoversItsTurnedRectangle) {
  oneline::CoverageMask mask;
  mask.width = 10, mask.height = 4;
  mask.coverage.assign(40, 255);
  const Color8 white{255, 255, 255, 255};
  struct Case {
    const char* name;
    oneline::FloatRect dst;
    double angle;
    int x0, y0, x1, y1;  // the pixels covered whole
  };
  // The quarter turn keeps the centre (15, 22) and swaps the sides, giving columns 13 to 16 and
  // rows 17 to 26. x1 and y1 are exclusive.
  const Case cases[] = {
      {"upright", {10, 20, 10, 4}, 0, 10, 20, 20, 24},
      {"quarter turn", {10, 20, 10, 4}, 90, 13, 17, 17, 27},
      {"half turn", {10, 20, 10, 4}, 180, 10, 20, 20, 24},
      {"stretched", {10, 20, 20, 4}, 0, 10, 20, 30, 24},
  };
  for (const Case& c : cases) {
    Surface s(40, 40);
    // The pivot is measured from the top left corner of dst, not from that of the surface.
    oneline::FloatPoint centre{c.dst.w / 2, c.dst.h / 2};
    SpanRasterizer().FillTurnedMask(s.target, mask, c.dst, c.angle, centre, white);
    int inside = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        bool in = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        int r = s.At(x, y).r;
        if (in) inside += r == 255;
        // Bilinear weights reach half a pixel past the edge at most.
        bool near = x >= c.x0 - 1 && x <= c.x1 && y >= c.y0 - 1 && y <= c.y1;
        if (!near) outside += r != 0;
      }
    EXPECT_GE(inside, (c.x1 - c.x0 - 2) * (c.y1 - c.y0 - 2)) << c.name;
    EXPECT_EQ(outside, 0) << c.name;
    EXPECT_EQ(s.At((c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2).r, 255) << c.name;
  }
  // Clockwise on the screen: the mask's left half goes to the top.
  for (int y = 0; y < 4; ++y)
    for (int x = 5; x < 10; ++x) mask.coverage[size_t(y * 10 + x)] = 0;
  Surface s(40, 40);
  SpanRasterizer().FillTurnedMask(s.target, mask, {10, 20, 10, 4}, 90, {5, 2}, white);
  // The right half of the mask was cleared. After the turn it takes the lower rows, 22 to 26, so
  // (15, 18) is lit and (15, 25) is empty.
  EXPECT_EQ(s.At(15, 18).r, 255);
  EXPECT_EQ(s.At(15, 25).r, 0);
}

// A clear sets the pixels inside the clip as they are, translucent ones too, and nothing outside.
TEST(SpanRasterizer, SetPixelsWritesTheColourInsideTheClipOnly) {
  Surface s(20, 20);
  IntRect clip{5, 6, 4, 3};
  SpanRasterizer raster;
  raster.SetClip(&clip);
  raster.SetPixels(s.target, {10, 20, 30, 40});
  // A blend over opaque black would have changed these values, so getting alpha 40 back shows a
  // plain store. The clip holds 4 * 3 = 12 pixels.
  EXPECT_EQ(s.CountIf([](Color8 c) { return c == Color8{10, 20, 30, 40}; }), 12);
  EXPECT_EQ(s.CountIf([](Color8 c) { return c == Color8{0, 0, 0, 255}; }), 400 - 12);
}

}  // namespace
