#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/draw/PixelsOut.hpp"

namespace oneline {

// An 8-bit RGBA picture in memory, bytes R, G, B, A per pixel as a canvas's ImageData holds them:
// the frame the page's drawing fills. The rows each frame drew go to `show` (the canvas's put).
class RgbaImage final : public PixelsOut {
 public:
  RgbaImage() : frame_(Layout()) {}
  RgbaImage(const RgbaImage&) = delete;
  RgbaImage& operator=(const RgbaImage&) = delete;

  // Keeps the pixels when the size does not change.
  void Resize(int width, int height) { frame_.Resize(width, height); }
  int width() const { return frame_.width(); }
  int height() const { return frame_.height(); }
  uint8_t* data() { return frame_.data(); }
  const uint8_t* data() const { return frame_.data(); }

  PixelTarget Frame() override { return frame_.target(); }
  void Drawn(const std::vector<RowSpan>& rows) override {
    int top = height(), bottom = 0;
    for (const RowSpan& r : rows) top = std::min(top, r.top), bottom = std::max(bottom, r.bottom);
    top = std::max(top, 0), bottom = std::min(bottom, height());
    if (top < bottom && show) show(*this, top, bottom);
  }
  // Rows [top, bottom) of the image changed and are to be shown.
  std::function<void(const RgbaImage& image, int top, int bottom)> show;

  // The byte layout: R at the lowest byte of a little-endian 32-bit pixel.
  static ChannelShifts Layout() { return {0, 8, 16, 24}; }

 private:
  RgbaFrame frame_;
};

}  // namespace oneline
