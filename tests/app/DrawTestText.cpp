/*
 * Checks the text cache of an offscreen scene: which requests share a texture, when a texture is
 * dropped, how text wraps and how many fonts stay open. The tests take the cache from an
 * `Offscreen` picture and call `Get` directly, so nothing is compared pixel by pixel. Ageing is
 * driven by `EndFrame`, which a test must call itself for time to pass.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.hpp"
#include "app/draw/Offscreen.hpp"
#include "app/draw/TextCache.hpp"

namespace {
using oneline::Offscreen;
using oneline::TextAlign;
using oneline::TextCache;

TEST(TextCache, KeepsOneTexturePerTextSizeAndWeight) {
  Offscreen shot(64, 64);
  TextCache& cache = shot.scene().text();
  ASSERT_TRUE(cache.available(false));
  ASSERT_TRUE(cache.available(true));
  const TextCache::Entry* a = cache.Get("Level 1", 40, false);
  ASSERT_NE(a, nullptr);
  // Pointer equality is the proof of a cache hit: the same text, size and weight must give back
  // the very same entry.
  EXPECT_EQ(cache.Get("Level 1", 40, false), a);
  const TextCache::Entry* bold = cache.Get("Level 1", 40, true);
  const TextCache::Entry* big = cache.Get("Level 1", 80, false);
  ASSERT_NE(bold, nullptr);
  ASSERT_NE(big, nullptr);
  EXPECT_NE(bold, a);
  EXPECT_EQ(cache.textureCount(), 3u);
  EXPECT_GT(bold->width, a->width);
  // Twice the pixel size should give about twice the width; the 10% margin allows for glyph
  // measures that do not scale exactly.
  EXPECT_NEAR(double(big->width), 2.0 * a->width, a->width * 0.1);
  EXPECT_EQ(cache.Get("", 40, false), nullptr);
  EXPECT_EQ(cache.Get("x", 0, false), nullptr);
}

TEST(TextCache, DropsTexturesUnusedForAWhile) {
  Offscreen shot(64, 64);
  TextCache& cache = shot.scene().text();
  ASSERT_NE(cache.Get("0:30", 30, true), nullptr);
  ASSERT_NE(cache.Get("Level", 30, true), nullptr);
  // "0:30" is requested once and then ages, while "Level" is renewed each frame. The 120 extra
  // frames keep the test from depending on the exact frame of the drop.
  for (long long f = 0; f < TextCache::kKeepFrames + 120; ++f) {
    cache.Get("Level", 30, true);  // drawn every frame
    cache.EndFrame();
  }
  EXPECT_EQ(cache.textureCount(), 1u);
}

TEST(TextCache, WrapsLongTextToTheWidth) {
  Offscreen shot(64, 64);
  TextCache& cache = shot.scene().text();
  const std::string text = "Trace every line in one stroke";
  const TextCache::Entry* line = cache.Get(text, 30, false);
  const TextCache::Entry* wrapped = cache.Get(text, 30, false, 200, TextAlign::Left);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_LE(wrapped->width, 200);
  EXPECT_GE(wrapped->height, 2 * line->height);
  EXPECT_NEAR(cache.Measure(text, 30, false).x, float(line->width), 2);
}

TEST(TextCache, FontsComeFromDejaVu) {
  EXPECT_EQ(TextCache::FontPath(false), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_EQ(TextCache::FontPath(true), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  Offscreen shot(64, 64);
  TextCache& cache = shot.scene().text();
  // Asks for eight more sizes than the limit, each needing its own font, so the cache has to close
  // some to stay within it.
  for (int px = 10; px < 10 + int(TextCache::kMaxFonts) + 8; ++px) cache.Get("a", px, false);
  EXPECT_LE(cache.fontCount(), TextCache::kMaxFonts);
}

}  // namespace
