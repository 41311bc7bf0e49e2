/*
 * Opens system fonts through SDL_ttf and turns text into coverage masks, one byte a pixel, that
 * carry no colour. TtfFonts starts the library and hands out faces; each face owns one font at one
 * size and style. Rendering draws the text in white on a temporary surface and keeps just its
 * alpha. A failed start is remembered, so later attempts to open a font report the reason instead
 * of calling the library.
 */
#include "app/desktop/TtfFonts.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/Log.hpp"

namespace oneline {

namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu";

// The alpha of a white-on-transparent 32-bit surface, a byte a pixel.
bool CoverageOf(SDL_Surface* surface, CoverageMask& out) {
  if (!surface || !surface->format || surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) return false;
  // Some surfaces have no readable pixels until they are locked.
  const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  out.width = surface->w;
  out.height = surface->h;
  out.coverage.resize(size_t(out.width) * size_t(out.height));
  const int shift = surface->format->Ashift;
  for (int y = 0; y < out.height; ++y) {
    // Rows are stepped by the pitch in bytes, as a surface may pad them beyond width * 4.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    uint8_t* to = out.coverage.data() + size_t(y) * size_t(out.width);
    // With alpha in the top byte the shift is 24, so 0x80FFFFFF becomes 0x80; the cast drops any
    // bits above the alpha.
    for (int x = 0; x < out.width; ++x) to[x] = uint8_t(row[x] >> shift);
  }
  if (locked) SDL_UnlockSurface(surface);
  return true;
}

class TtfFace final : public FontFace {
 public:
  explicit TtfFace(TTF_Font* font) : font_(font) {}
  // Fonts must be closed while SDL_ttf still runs, so faces have to go before the last TtfFonts
  // does.
  ~TtfFace() override { TTF_CloseFont(font_); }
  TtfFace(const TtfFace&) = delete;
  TtfFace& operator=(const TtfFace&) = delete;

  // Measures the text as a single line, without the wrapping Render can apply; empty text is 0 by
  // 0.
  engine::Vector2 Measure(const std::string& text) override {
    int w = 0, h = 0;
    if (!text.empty()) TTF_SizeUTF8(font_, text.c_str(), &w, &h);
    return {float(w), float(h)};
  }

  bool Render(const std::string& text, int wrapWidth, TextAlign align, CoverageMask& out) override {
    // Full alpha makes the surface's alpha equal to the glyph coverage.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (wrapWidth > 0) {
      // The alignment is a setting of the font that outlasts the call, so it is set before each
      // wrapped drawing. A width of 0 or less draws one line and ignores `align`.
      TTF_SetFontWrappedAlign(font_, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                     : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_CENTER);
      surface = TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), white, Uint32(wrapWidth));
    } else {
      surface = TTF_RenderUTF8_Blended(font_, text.c_str(), white);
    }
    if (!surface) return false;
    const bool ok = CoverageOf(surface, out);
    SDL_FreeSurface(surface);
    return ok;
  }

 private:
  TTF_Font* font_;
};

}  // namespace

TtfFonts::TtfFonts() {
  ready_ = TTF_Init() == 0;
  if (!ready_) {
    // Kept now because Open runs later, when the library's last error may be another one.
    startError_ = std::string("SDL_ttf failed to start: ") + TTF_GetError();
    engine::Debug::LogError("text drawing is off: " + startError_);
  }
}

TtfFonts::~TtfFonts() {
  // SDL_ttf counts its starts, so a failed one must not be matched by a quit.
  if (ready_) TTF_Quit();
}

std::filesystem::path TtfFonts::FontPath(bool bold) const {
  return std::filesystem::path(kFontDir) / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

std::unique_ptr<FontFace> TtfFonts::Open(bool bold, int pixelSize, std::string& error) {
  const std::string path = FontPath(bold).string();
  if (!ready_) {
    error = "cannot open the font " + path + ": " + startError_;
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    error = "cannot open the font " + path + ": " + TTF_GetError() + " (install fonts-dejavu-core)";
    return nullptr;
  }
  // Set before the face is handed out, so measuring and drawing use the same hinting.
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  return std::make_unique<TtfFace>(font);
}

}  // namespace oneline
