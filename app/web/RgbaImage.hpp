#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace oneline {

// An 8-bit RGBA picture in memory, bytes R, G, B, A per pixel as a canvas's ImageData holds them,
// viewed as a pixel surface so the span rasterizer can fill it.
class RgbaImage {
 public:
  RgbaImage();
  RgbaImage(const RgbaImage&) = delete;
  RgbaImage& operator=(const RgbaImage&) = delete;

  // Keeps the pixels when the size does not change.
  void Resize(int width, int height);
  int width() const { return surface_.w; }
  int height() const { return surface_.h; }
  uint8_t* data() { return pixels_.data(); }
  const uint8_t* data() const { return pixels_.data(); }
  SDL_Surface* surface() { return &surface_; }

  // The byte layout: R at the lowest byte of a little-endian 32-bit pixel.
  static SDL_PixelFormat Format();

 private:
  SDL_PixelFormat format_;
  SDL_Surface surface_;
  std::vector<uint8_t> pixels_;
};

}  // namespace oneline
