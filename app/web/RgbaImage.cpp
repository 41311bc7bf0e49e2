/*
 * Keeps a pixel buffer and an SDL surface describing it in step, so drawing through the surface
 * changes the bytes data() returns.
 */
#include "app/web/RgbaImage.hpp"

namespace oneline {

SDL_PixelFormat RgbaImage::Format() {
  SDL_PixelFormat f;
  f.BitsPerPixel = 32;
  f.BytesPerPixel = 4;
  f.Rmask = 0x000000FFu, f.Rshift = 0;
  f.Gmask = 0x0000FF00u, f.Gshift = 8;
  f.Bmask = 0x00FF0000u, f.Bshift = 16;
  f.Amask = 0xFF000000u, f.Ashift = 24;
  return f;
}

// The surface points into this very object, so a copied image would refer to the original's
// format.
RgbaImage::RgbaImage() : format_(Format()) { surface_.format = &format_; }

void RgbaImage::Resize(int width, int height) {
  if (width == surface_.w && height == surface_.h) return;
  // A new size clears the picture to transparent black: 10 x 5 takes 200 bytes, with a pitch of
  // 40.
  pixels_.assign(size_t(width) * size_t(height) * 4, 0);
  surface_.w = width;
  surface_.h = height;
  surface_.pitch = width * 4;
  // assign may move the buffer, so the pointer is taken afresh.
  surface_.pixels = pixels_.data();
}

}  // namespace oneline
