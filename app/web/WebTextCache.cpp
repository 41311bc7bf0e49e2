// TextCache for the browser: DejaVu Sans (packed with the page's data) rasterized by stb_truetype
// into white-on-transparent RGBA pictures, which the draw context blends by their coverage.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/draw/FrameChanges.hpp"
#include "app/draw/TextCache.hpp"
#include "engine/Log.hpp"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

// Turns UTF-8 text into cached RGBA pictures. TextCache::Get builds a key from the text and its
// layout, and on a miss decodes the text, splits it into lines and adds each glyph's coverage into
// one buffer. Three stores stand behind it: the raw font bytes, read once per weight; scaled
// faces, which point into those bytes; and finished pictures, owned by a map shared by the whole
// module. EndFrame advances the frame count that both faces and pictures are aged by, so it has to
// run once per frame.
struct TTF_Font {
  stbtt_fontinfo info;
  float scale = 1;
  int ascent = 0, descent = 0, lineSkip = 0;  // pixels
};

namespace oneline {

namespace {

constexpr const char* kWebFontDir = "/data/fonts";

// A rendered text: the picture and the pixel buffer it points into.
struct TextPicture {
  // The surface points at this format and at the pixel buffer below, so a filled picture must stay
  // at one address; it is held by unique_ptr for that.
  SDL_PixelFormat format;
  SDL_Surface surface;
  std::vector<uint8_t> pixels;
};
// Owns each picture under its surface's address, so a cache entry can carry a bare SDL_Surface
// pointer and still have the whole picture freed through it.
std::unordered_map<SDL_Surface*, std::unique_ptr<TextPicture>>& Pictures() {
  static std::unordered_map<SDL_Surface*, std::unique_ptr<TextPicture>> pictures;
  return pictures;
}
void FreePicture(SDL_Surface* s) { Pictures().erase(s); }

// Each face keeps a pointer into these bytes, so they are static and are not reassigned after the
// first read. A failed read leaves the vector empty and is not tried again: later calls return
// null too.
const std::vector<unsigned char>* FontBytes(bool bold) {
  static std::vector<unsigned char> files[2];
  static bool tried[2] = {false, false};
  if (!tried[bold]) {
    tried[bold] = true;
    std::ifstream in(TextCache::FontPath(bold), std::ios::binary);
    files[bold].assign(std::istreambuf_iterator<char>(in), {});
  }
  return files[bold].empty() ? nullptr : &files[bold];
}

// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<int> Decode(const std::string& text) {
  std::vector<int> out;
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence. For
    // C3 A9 the length is 2, the mask 0x7F >> 2 keeps 3, and (3 << 6) | 0x29 gives 0xE9.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + size_t(len) > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    int cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3F);
    out.push_back(cp);
    i += size_t(len);
  }
  return out;
}

// Kerning counts only between glyphs inside [from, to). Get moves its pen by the same sums, so a
// change here must be made there too, or alignment drifts.
float LineWidth(TTF_Font* f, const std::vector<int>& cps, size_t from, size_t to) {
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
std::vector<std::pair<size_t, size_t>> Lines(TTF_Font* f, const std::vector<int>& cps, int wrap) {
  std::vector<std::pair<size_t, size_t>> lines;
  size_t start = 0;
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
          // With 10-pixel glyphs, no kerning and wrap 55, "aa bb cc" measures 50 at the second
          // space and 80 at the end, so the line ends at that space. A single word wider than the
          // wrap has no earlier break and stays whole.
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
    // Tested after the push, so empty text still yields one line, and a trailing newline yields an
    // empty last one.
    if (end >= cps.size()) break;
    start = end + 1;  // past the newline or the space
  }
  return lines;
}

}  // namespace

std::filesystem::path TextCache::FontPath(bool bold) {
  return std::filesystem::path(kWebFontDir) / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) { ttfReady_ = true; }

TextCache::~TextCache() {
  for (auto& [key, c] : entries_) FreePicture(c.entry.surface);
  for (auto& [key, f] : fonts_) delete f.font;
}

// The returned face stays owned by the cache, and a later call may delete it to make room, so
// callers should not keep it. Finished pictures do not refer to it.
TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, 1024);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.font;
  }
  const std::vector<unsigned char>* bytes = FontBytes(bold);
  auto font = std::make_unique<TTF_Font>();
  if (!bytes || !stbtt_InitFont(&font->info, bytes->data(), stbtt_GetFontOffsetForIndex(bytes->data(), 0))) {
    // A failed face is not cached, so every request comes back here; the flag keeps the log to one
    // message per weight.
    if (!reportedMissing_[bold]) {
      engine::Debug::LogError("cannot open the font " + FontPath(bold).string() + "; texts are not drawn");
      reportedMissing_[bold] = true;
    }
    return nullptr;
  }
  if (fonts_.size() >= kMaxFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    delete oldest->second.font;
    fonts_.erase(oldest);
  }
  font->scale = stbtt_ScaleForMappingEmToPixels(&font->info, float(pixelSize));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
  font->ascent = int(std::ceil(float(ascent) * font->scale));
  font->descent = int(std::floor(float(descent) * font->scale));
  // Descent is negative below the baseline, so subtracting it adds height: ascent 15, descent -4
  // and a gap of 1 give 20.
  font->lineSkip = font->ascent - font->descent + int(std::lround(float(gap) * font->scale));
  TTF_Font* raw = font.release();
  fonts_[key] = {raw, frame_};
  return raw;
}

bool TextCache::available(bool bold) { return Font(16, bold) != nullptr; }

// Measures the text as a single line, without wrapping.
engine::Vector2 TextCache::Measure(const std::string& text, int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  if (!font || text.empty()) return {0, 0};
  auto cps = Decode(text);
  return {std::ceil(LineWidth(font, cps, 0, cps.size())), float(font->ascent - font->descent)};
}

const TextCache::Entry* TextCache::Get(const std::string& whole, int pixelSize, bool bold, int wrapWidth,
                                       TextAlign align) {
  if (whole.empty() || pixelSize <= 0) return nullptr;
  const std::string text = DrawnText(whole);
  std::string key = text;
  key += '\x1f';
  // Everything that changes the pixels belongs in the key. Negative wrap widths become 0, since
  // both mean no wrapping and can share a picture.
  key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(std::max(0, wrapWidth)) + "a" +
         std::to_string(int(align));
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.entry;
  }
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  auto cps = Decode(text);
  auto lines = Lines(font, cps, wrapWidth);
  std::vector<float> widths;
  float widest = 1;
  for (auto [from, to] : lines) {
    widths.push_back(LineWidth(font, cps, from, to));
    widest = std::max(widest, widths.back());
  }
  int lineHeight = font->ascent - font->descent;
  auto pic = std::make_unique<TextPicture>();
  pic->format.BytesPerPixel = 4;
  // These masks put red in byte 0 and alpha in byte 3 of each pixel on a little-endian machine,
  // which is where the loops below write them.
  pic->format.Amask = 0xFF000000u, pic->format.Ashift = 24;
  pic->format.Rmask = 0xFFu, pic->format.Gmask = 0xFF00u, pic->format.Gshift = 8;
  pic->format.Bmask = 0xFF0000u, pic->format.Bshift = 16;
  int w = int(std::ceil(widest)) + 1;
  int h = lineHeight + int(lines.size() - 1) * font->lineSkip;
  pic->pixels.assign(size_t(w) * size_t(h) * 4, 0);
  for (size_t i = 0; i < pic->pixels.size(); i += 4) pic->pixels[i] = pic->pixels[i + 1] = pic->pixels[i + 2] = 255;
  std::vector<unsigned char> glyph;
  for (size_t l = 0; l < lines.size(); ++l) {
    auto [from, to] = lines[l];
    // For a widest line of 100 and a line of 60, right alignment starts at 40 and centring at 20.
    float x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? widest - widths[l] : (widest - widths[l]) / 2;
    int baseline = font->ascent + int(l) * font->lineSkip;
    for (size_t i = from; i < to; ++i) {
      int advance = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&font->info, cps[i], &advance, &lsb);
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      // The fraction of the pen position goes into the rasterizer and the whole part into the
      // column: at x = 12.25 the glyph is rendered shifted by 0.25 and placed from column 12.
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
          if (py < 0 || py >= h) continue;
          for (int gx = 0; gx < gw; ++gx) {
            int px = ox + gx;
            if (px < 0 || px >= w) continue;
            uint8_t& a = pic->pixels[(size_t(py) * size_t(w) + size_t(px)) * 4 + 3];
            // Neighbouring glyphs may overlap, so coverage adds up and stops at 255; 200 + 100
            // would otherwise wrap to 44.
            a = uint8_t(std::min(255, int(a) + int(glyph[size_t(gy) * size_t(gw) + size_t(gx)])));
          }
        }
      }
      x += float(advance) * font->scale;
      if (i + 1 < to) x += float(stbtt_GetCodepointKernAdvance(&font->info, cps[i], cps[i + 1])) * font->scale;
    }
  }
  pic->surface.format = &pic->format;
  pic->surface.w = w;
  pic->surface.h = h;
  pic->surface.pitch = w * 4;
  pic->surface.pixels = pic->pixels.data();
  Cached c;
  c.entry.surface = &pic->surface;
  c.entry.width = w;
  c.entry.height = h;
  // Hashed before the key is moved into the map below.
  c.entry.key = HashBytes(key.data(), key.size());
  c.lastUsed = frame_;
  // The move passes on only the pointer; the picture stays where it is, so the surface address
  // stored in the entry remains valid.
  Pictures()[&pic->surface] = std::move(pic);
  return &entries_.emplace(std::move(key), c).first->second.entry;
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  // The sweep runs every 60th frame, so an unused entry can outlive kKeepFrames by up to a sweep.
  // Its picture is freed first, because the entry holds the pointer needed to find it.
  std::erase_if(entries_, [&](auto& kv) {
    if (frame_ - kv.second.lastUsed <= kKeepFrames) return false;
    FreePicture(kv.second.entry.surface);
    return true;
  });
}

}  // namespace oneline
