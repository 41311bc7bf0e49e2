/*
 * Checks how texts become cached masks, by asking a cache for the same text at different sizes,
 * weights and widths and comparing the entries it hands back. Most tests borrow the cache of an
 * off-screen scene, which has real fonts; the last one builds caches on no font source and on one
 * that fails. Entries are compared by pointer, so equal pointers mean that one mask served both
 * requests. Ageing depends on EndFrame, which a test calls once for each frame it plays.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.hpp"
#include "app/draw/TextCache.hpp"
#include "app/headless/Offscreen.hpp"
#include "engine/Log.hpp"

namespace {
using oneline::Offscreen;
using oneline::TextAlign;
using oneline::TextCache;

TEST(TextCache, KeepsOneMaskPerTextSizeAndWeight) {
  Offscreen shot(64, 64);
  TextCache& cache = shot.scene().text();
  ASSERT_TRUE(cache.available(false));
  ASSERT_TRUE(cache.available(true));
  const TextCache::Entry* a = cache.Get("Level 1", 40, false);
  ASSERT_NE(a, nullptr);
  // The same pointer shows that the second request was answered from the cache and not rendered
  // again.
  EXPECT_EQ(cache.Get("Level 1", 40, false), a);
  const TextCache::Entry* bold = cache.Get("Level 1", 40, true);
  const TextCache::Entry* big = cache.Get("Level 1", 80, false);
  ASSERT_NE(bold, nullptr);
  ASSERT_NE(big, nullptr);
  EXPECT_NE(bold, a);
  // Regular 40, bold 40 and regular 80 make three masks; the repeated request added none.
  EXPECT_EQ(cache.maskCount(), 3u);
  EXPECT_GT(bold->width, a->width);
  // Twice the size need not give exactly twice the width, so a tenth of the small width is
  // allowed: a mask 100 wide at 40 accepts 190 to 210 at 80.
  EXPECT_NEAR(double(big->width), 2.0 * a->width, a->width * 0.1);
  // An empty text or a size of 0 gives null rather than an empty mask, so callers have to check
  // the pointer.
  EXPECT_EQ(cache.Get("", 40, false), nullptr);
  EXPECT_EQ(cache.Get("x", 0, false), nullptr);
}

// A text past the limit is drawn cut: kMaxDrawnCharacters characters, the last three "...".
TEST(TextCache, AVeryLongTextIsDrawnCutAtABoundedCost) {
  std::string text;
  // A space falls on i = 6, 13, 20 and so on; the other characters take two bytes in UTF-8, so a
  // cut counted in bytes would give the wrong length or split a character.
  for (int i = 0; i < 100000; ++i) text += i % 7 == 6 ? " " : "\u00e9";
  EXPECT_EQ(oneline::DrawnText(text), oneline::DrawnText(oneline::DrawnText(text)));
  EXPECT_EQ(oneline::DrawnText("short"), "short");
  std::string cut = oneline::DrawnText(text);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  std::size_t characters = 0;
  // Counts characters by leaving out UTF-8 continuation bytes, which look like 10xxxxxx: in C3 A9,
  // C3 & C0 is C0 and counts, A9 & C0 is 80 and does not.
  for (unsigned char c : cut.substr(0, cut.size() - 3)) characters += (c & 0xC0) != 0x80;
  EXPECT_EQ(characters, oneline::kMaxDrawnCharacters - 3);
  Offscreen shot(64, 64);
  TextCache& cache = shot.scene().text();
  const TextCache::Entry* whole = cache.Get(text, 20, false, 400);
  const TextCache::Entry* drawn = cache.Get(cut, 20, false, 400);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole, drawn) << "the long text is the picture of its cut";
}

TEST(TextCache, DropsMasksUnusedForAWhile) {
  Offscreen shot(64, 64);
  TextCache& cache = shot.scene().text();
  ASSERT_NE(cache.Get("0:30", 30, true), nullptr);
  ASSERT_NE(cache.Get("Level", 30, true), nullptr);
  // The 120 frames past the keep time leave slack, so the test does not depend on the exact frame
  // at which a mask goes. "0:30" is not asked for again, while asking for "Level" keeps it in use.
  for (long long f = 0; f < TextCache::kKeepFrames + 120; ++f) {
    cache.Get("Level", 30, true);  // drawn every frame
    cache.EndFrame();
  }
  EXPECT_EQ(cache.maskCount(), 1u);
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
  // Two line heights show that the text was broken into lines, not shortened or squeezed to fit
  // 200 pixels.
  EXPECT_GE(wrapped->height, 2 * line->height);
  EXPECT_NEAR(cache.Measure(text, 30, false).x, float(line->width), 2);
}

TEST(TextCache, FontsComeFromDejaVu) {
  Offscreen shot(64, 64);
  TextCache& cache = shot.scene().text();
  EXPECT_EQ(cache.FontPath(false), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_EQ(cache.FontPath(true), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  // Asks for eight more pixel sizes than the cache may keep fonts for, so the bound below holds
  // only if old fonts are let go or new ones are not kept.
  for (int px = 10; px < 10 + int(TextCache::kMaxFonts) + 8; ++px) cache.Get("a", px, false);
  EXPECT_LE(cache.fontCount(), TextCache::kMaxFonts);
}

}  // namespace

namespace {

// A font source that cannot open any face.
class NoFonts final : public oneline::FontsIn {
 public:
  // Fails in the way a real source would, with a null face and a reason. The reason holds the path
  // for the weight, which lets the test tell the two log lines apart.
  std::unique_ptr<oneline::FontFace> Open(bool bold, int, std::string& error) override {
    ++opened;
    error = "cannot open the font " + FontPath(bold).string() + ": none here";
    return nullptr;
  }
  std::filesystem::path FontPath(bool bold) const override { return bold ? "/nowhere/bold.ttf" : "/nowhere/r.ttf"; }
  int opened = 0;
};

// Without fonts, or with fonts that cannot be opened, texts are not drawn; the reason is logged
// once per weight, naming the file.
TEST(TextCache, WithoutFontsDrawsNoTextAndSaysWhyOnce) {
  TextCache none(nullptr);
  EXPECT_EQ(none.Get("Level 1", 30, false), nullptr);
  EXPECT_EQ(none.Measure("Level 1", 30, false).x, 0);
  EXPECT_FALSE(none.available(false));

  NoFonts fonts;
  TextCache cache(&fonts);
  // Clears the record after the cache without a source has been used, so the counts below belong
  // to the failing source alone.
  engine::Debug::ClearRecord();
  EXPECT_EQ(cache.Get("Level 1", 30, false), nullptr);
  EXPECT_EQ(cache.Get("Level 2", 30, false), nullptr);
  EXPECT_EQ(cache.Get("Level 1", 30, true), nullptr);
  // Three requests made three attempts, so a failed open is tried again, yet the two regular
  // attempts share one log line.
  EXPECT_EQ(fonts.opened, 3);
  EXPECT_EQ(engine::Debug::Count("cannot open the font /nowhere/r.ttf: none here; texts are not drawn"), 1);
  EXPECT_EQ(engine::Debug::Count("cannot open the font /nowhere/bold.ttf: none here; texts are not drawn"), 1);
}

}  // namespace
