/*
 * Gives the drawing code a 32-bit pixel buffer and brings what it drew to the window. A frame goes
 * through Frame, Drawn and Present in that order. In software mode the buffer is the window's
 * surface, so Drawn has nothing to do and Present pushes the changed rows. Otherwise the buffer is
 * in memory, Drawn uploads its changed rows to a texture that keeps the others, and Present copies
 * that texture to the renderer.
 */
#include "app/desktop/WindowPixels.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/Log.hpp"

namespace oneline {

std::optional<PixelTarget> PixelsOfSurface(SDL_Surface* surface) {
  if (!surface || !surface->pixels || !surface->format) return std::nullopt;
  const SDL_PixelFormat* f = surface->format;
  if (f->BytesPerPixel != 4) return std::nullopt;
  // True for a full byte at the given shift: mask 0xFF0000 with shift 16 passes, a 10-bit channel
  // does not.
  auto eightBits = [](Uint32 mask, Uint8 shift) { return mask == (0xFFu << shift); };
  if (!eightBits(f->Rmask, f->Rshift) || !eightBits(f->Gmask, f->Gshift) || !eightBits(f->Bmask, f->Bshift))
    return std::nullopt;
  PixelTarget t;
  t.pixels = static_cast<uint8_t*>(surface->pixels);
  t.width = surface->w;
  t.height = surface->h;
  t.pitch = surface->pitch;
  t.rShift = f->Rshift;
  t.gShift = f->Gshift;
  t.bShift = f->Bshift;
  t.hasAlpha = f->Amask != 0 && eightBits(f->Amask, f->Ashift);
  // Without an alpha channel the spare byte is written as opaque padding.
  t.aShift = f->Ashift;
  if (!t.hasAlpha) {
    // One bit for each byte of the pixel that holds a colour. Red, green and blue at shifts 16, 8
    // and 0 give 4 | 2 | 1 = 7, so byte 3 is spare and aShift becomes 24.
    int used = (1 << (f->Rshift / 8)) | (1 << (f->Gshift / 8)) | (1 << (f->Bshift / 8));
    for (int byte = 0; byte < 4; ++byte)
      if (!(used & (1 << byte))) t.aShift = byte * 8;
  }
  return t;
}

WindowPixels::WindowPixels(SDL_Window* window, SDL_Renderer* renderer, bool software)
    : window_(window), renderer_(renderer), software_(software) {}

WindowPixels::~WindowPixels() {
  // The texture belongs to the renderer, so this object must go before the renderer is destroyed.
  if (texture_) SDL_DestroyTexture(texture_);
}

PixelTarget WindowPixels::Frame() {
  // Asked for again each frame, because a resize makes the old surface invalid. A surface of an
  // unsupported format gives an empty target.
  if (software_) return PixelsOfSurface(SDL_GetWindowSurface(window_)).value_or(PixelTarget{});
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  memory_.frame().Resize(w, h);
  return memory_.Frame();
}

void WindowPixels::Drawn(const std::vector<RowSpan>& rows) {
  if (software_) return;  // drawn straight into the window's surface
  const RgbaFrame& frame = memory_.frame();
  if (frame.width() <= 0 || frame.height() <= 0) return;
  bool fresh = false;
  if (!texture_ || textureW_ != frame.width() || textureH_ != frame.height()) {
    if (texture_) SDL_DestroyTexture(texture_);
    // The frame's words are ARGB, as this format reads them.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.width(),
                                 frame.height());
    // After a failure the size is 0 and the texture null, so the next call tries again.
    textureW_ = texture_ ? frame.width() : 0;
    textureH_ = texture_ ? frame.height() : 0;
    if (!texture_) {
      engine::Debug::LogError(std::string("cannot make the window's picture texture: ") + SDL_GetError());
      return;
    }
    fresh = true;  // a new texture holds nothing yet
  }
  auto upload = [&](int top, int bottom) {
    // Spans may reach past the frame: rows -2 to 5 are cut to 0 to 5, and a span wholly outside
    // uploads nothing.
    top = std::max(0, top), bottom = std::min(frame.height(), bottom);
    if (top >= bottom) return;
    const SDL_Rect rect{0, top, frame.width(), bottom - top};
    SDL_UpdateTexture(texture_, &rect, frame.data() + ptrdiff_t(top) * frame.pitch(), frame.pitch());
  };
  // A new texture needs the whole frame, since `rows` lists just what changed since the last one.
  if (fresh)
    upload(0, frame.height());
  else
    for (const RowSpan& r : rows) upload(r.top, r.bottom);
}

void WindowPixels::Present(const std::vector<std::pair<int, int>>& rows, bool whole) {
  if (software_) {
    int w = 0;
    if (SDL_Surface* s = SDL_GetWindowSurface(window_)) w = s->w;
    if (!rows.empty() && !whole) {
      // Only the rows that changed go to the screen.
      std::vector<SDL_Rect> rects;
      for (const auto& [top, bottom] : rows)
        if (bottom > top) rects.push_back(SDL_Rect{0, top, w, bottom - top});
      SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
    } else {
      // Reached when `whole` is set or no rows are given, so the window is refreshed in full.
      SDL_RenderPresent(renderer_);
    }
    return;
  }
  // The whole texture is copied even for a small change, because a renderer's back buffer need not
  // keep its picture after a present.
  if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace oneline
