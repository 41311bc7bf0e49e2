/*
 * Turns UTF-8 text into 8-bit coverage masks with stb_truetype. Open loads a weight's file through
 * Bytes, scales its metrics and hands them to a face; the face decodes text to code points, splits
 * it into lines, measures them and adds up the glyphs. The font info points into the file bytes
 * that StbFonts holds, so a face must not outlive the StbFonts that opened it.
 */
#include "app/web/StbFonts.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace oneline {

namespace {

constexpr const char* kWebFontDir = "/data/fonts";

struct StbFont {
  stbtt_fontinfo info;
  float scale = 1;
  // Descent is negative below the baseline, so ascent - descent is the height of a line: 19 and -5
  // give 24.
  int ascent = 0, descent = 0, lineSkip = 0;  // pixels
};

// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<int> Decode(const std::string& text) {
  std::vector<int> out;
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Skipping a single byte lets decoding pick up again at the next valid lead byte.
    if (len == 0 || i + size_t(len) > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask strips the length bits of the lead byte: E2 82 AC has length 3, keeps 2 from E2,
    // then becomes 0x82 and 0x20AC.
    int cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
    out.push_back(cp);
    i += size_t(len);
  }
  return out;
}

// Sums advances plus the kerning between neighbours inside the range, the same steps Render's pen
// takes, so alignment matches what is drawn.
float LineWidth(const StbFont* f, const std::vector<int>& cps, size_t from, size_t to) {
  float w = 0;
  for (size_t i = from; i < to; ++i) {
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f->info, cps[i], &advance, &lsb);
    w += float(advance) * f->scale;
    if (i + 1 < to) w += float(stbtt_GetCodepointKernAdvance(&f->info, cps[i], cps[i + 1])) * f->scale;
  }
  return w;
}

// Lines as [from, to) ranges: at each newline, and before a word that would pass `wrap` pixels.
std::vector<std::pair<size_t, size_t>> Lines(const StbFont* f, const std::vector<int>& cps, int wrap) {
  std::vector<std::pair<size_t, size_t>> lines;
  size_t start = 0;
  // With <=, empty text still gives one empty line and a trailing newline gives a last empty one;
  // Render counts on at least one line.
  while (start <= cps.size()) {
    size_t end = start;
    while (end < cps.size() && cps[end] != '\n') ++end;
    if (wrap > 0) {
      // The longest run of whole words from `start` that fits; the width grows glyph by glyph, so a
      // long line costs its length, not its length squared.
      size_t lastBreak = start;
      float width = 0;  // of [start, i)
      for (size_t i = start; i <= end; ++i) {
        if (i == end || cps[i] == ' ') {
          // For "aa bb cc" where just "aa bb" fits, the check at the end (i = 8) finds the width
          // too large and cuts at 5; the next line starts at 6. A first word wider than the wrap
          // has no earlier break, so it stays whole and overflows.
          if (width > float(wrap) && lastBreak > start) {
            end = lastBreak;
            break;
          }
          lastBreak = i;
        }
        if (i == end) break;
        if (i > start) width += float(stbtt_GetCodepointKernAdvance(&f->info, cps[i - 1], cps[i])) * f->scale;
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&f->info, cps[i], &advance, &lsb);
        width += float(advance) * f->scale;
      }
    }
    lines.push_back({start, end});
    if (end >= cps.size()) break;
    start = end + 1;  // past the newline or the space
  }
  return lines;
}

// One face: the lines measured and drawn glyph by glyph, each at its fraction of a pixel.
class StbFace final : public FontFace {
 public:
  explicit StbFace(const StbFont& font) : font_(font) {}
  engine::Vector2 Measure(const std::string& text) override;
  bool Render(const std::string& text, int wrapWidth, TextAlign align, CoverageMask& out) override;

 private:
  StbFont font_;
};

// Takes the text as a single line; newlines do not split it here.
engine::Vector2 StbFace::Measure(const std::string& text) {
  if (text.empty()) return {0, 0};
  auto cps = Decode(text);
  return {std::ceil(LineWidth(&font_, cps, 0, cps.size())), float(font_.ascent - font_.descent)};
}

bool StbFace::Render(const std::string& text, int wrapWidth, TextAlign align, CoverageMask& out) {
  const StbFont* font = &font_;
  auto cps = Decode(text);
  auto lines = Lines(font, cps, wrapWidth);
  // All widths are needed before drawing, since the mask size and the alignment depend on the
  // widest line.
  std::vector<float> widths;
  float widest = 1;
  for (auto [from, to] : lines) {
    widths.push_back(LineWidth(font, cps, from, to));
    widest = std::max(widest, widths.back());
  }
  int lineHeight = font->ascent - font->descent;
  // The extra column leaves room for glyphs that start at a fraction of a pixel.
  int w = int(std::ceil(widest)) + 1;
  int h = lineHeight + int(lines.size() - 1) * font->lineSkip;
  if (w <= 0 || h <= 0) return false;
  out.width = w;
  out.height = h;
  out.coverage.assign(size_t(w) * size_t(h), 0);
  std::vector<unsigned char> glyph;
  for (size_t l = 0; l < lines.size(); ++l) {
    auto [from, to] = lines[l];
    float x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? widest - widths[l] : (widest - widths[l]) / 2;
    int baseline = font->ascent + int(l) * font->lineSkip;
    for (size_t i = from; i < to; ++i) {
      int advance = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&font->info, cps[i], &advance, &lsb);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      // A pen at 5.25 draws from column 5 with the glyph rasterized 0.25 to the right. The box and
      // the bitmap must get the same shift, or the buffer would not fit the glyph.
      float shift = x - std::floor(x);
      stbtt_GetCodepointBitmapBoxSubpixel(&font->info, cps[i], font->scale, font->scale, shift, 0, &x0, &y0, &x1, &y1);
      int gw = x1 - x0, gh = y1 - y0;
      if (gw > 0 && gh > 0) {
        glyph.assign(size_t(gw) * size_t(gh), 0);
        stbtt_MakeCodepointBitmapSubpixel(&font->info, glyph.data(), gw, gh, gw, font->scale, font->scale, shift, 0,
                                          cps[i]);
        int ox = int(std::floor(x)) + x0, oy = baseline + y0;
        for (int gy = 0; gy < gh; ++gy) {
          int py = oy + gy;
          // Ink can reach past a glyph's advance or the line box; what falls outside the mask is
          // dropped.
          if (py < 0 || py >= h) continue;
          for (int gx = 0; gx < gw; ++gx) {
            int px = ox + gx;
            if (px < 0 || px >= w) continue;
            uint8_t& a = out.coverage[size_t(py) * size_t(w) + size_t(px)];
            // Neighbouring glyphs may share a pixel, so coverage adds up. The cap keeps 200 + 100
            // at 255 instead of wrapping to 44.
            a = uint8_t(std::min(255, int(a) + int(glyph[size_t(gy) * size_t(gw) + size_t(gx)])));
          }
        }
      }
      x += float(advance) * font->scale;
      if (i + 1 < to) x += float(stbtt_GetCodepointKernAdvance(&font->info, cps[i], cps[i + 1])) * font->scale;
    }
  }
  return true;
}

}  // namespace

StbFonts::StbFonts() = default;
StbFonts::~StbFonts() = default;

std::filesystem::path StbFonts::FontPath(bool bold) const {
  return std::filesystem::path(kWebFontDir) / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

const std::vector<unsigned char>* StbFonts::Bytes(bool bold) {
  if (!tried_[bold]) {
    // Set before reading, so a missing file is tried once and later calls return null from the
    // empty buffer.
    tried_[bold] = true;
    std::ifstream in(FontPath(bold), std::ios::binary);
    files_[bold].assign(std::istreambuf_iterator<char>(in), {});
  }
  return files_[bold].empty() ? nullptr : &files_[bold];
}

std::unique_ptr<FontFace> StbFonts::Open(bool bold, int pixelSize, std::string& error) {
  const std::vector<unsigned char>* bytes = Bytes(bold);
  StbFont font;
  if (!bytes || !stbtt_InitFont(&font.info, bytes->data(), stbtt_GetFontOffsetForIndex(bytes->data(), 0))) {
    error = "cannot open the font " + FontPath(bold).string();
    return nullptr;
  }
  // The pixel size is that of the em square, so a line can be taller than pixelSize.
  font.scale = stbtt_ScaleForMappingEmToPixels(&font.info, float(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
  // Both round away from the baseline, so the whole-pixel line box holds the scaled metrics: 18.6
  // becomes 19 and -4.7 becomes -5.
  font.ascent = int(std::ceil(float(ascent) * font.scale));
  font.descent = int(std::floor(float(descent) * font.scale));
  font.lineSkip = font.ascent - font.descent + int(std::lround(float(gap) * font.scale));
  return std::make_unique<StbFace>(font);
}

}  // namespace oneline
