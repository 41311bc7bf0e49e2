#pragma once
// The drawing's own vocabulary: rectangles, points, 8-bit colours, vertices, RGBA frames and
// coverage masks. Every front end's back end converts to and from these at its edge.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace oneline {

struct Color8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color8&) const = default;
};

struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const IntRect&) const = default;
  bool empty() const { return w <= 0 || h <= 0; }
};

struct FloatRect {
  float x = 0, y = 0, w = 0, h = 0;
};

struct FloatPoint {
  float x = 0, y = 0;
};

// A corner of a filled polygon: output pixels, origin top left.
struct Vertex {
  FloatPoint position;
  Color8 color;
};

// The overlap of two rectangles in `out`; false when it is empty. An empty input leaves `out`'s
// corner as it was and its size 0, so the rows of an empty clip stay where the clip was.
inline bool Intersect(const IntRect& a, const IntRect& b, IntRect& out) {
  if (a.empty() || b.empty()) {
    out.w = out.h = 0;
    return false;
  }
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  out = {x0, y0, x1 - x0, y1 - y0};
  return !out.empty();
}

// Where each 8-bit channel sits in a 32-bit pixel.
struct ChannelShifts {
  int r = 16, g = 8, b = 0, a = 24;
};

// A view of 32-bit RGB(A) pixels: a frame being drawn, a window's surface, a canvas image.
struct PixelTarget {
  uint8_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;  // pitch in bytes
  int rShift = 16, gShift = 8, bShift = 0, aShift = 24;
  // Without alpha the spare byte (at aShift) is written as opaque padding.
  bool hasAlpha = true;

  uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(pixels + ptrdiff_t(y) * pitch); }
  bool empty() const { return !pixels || width <= 0 || height <= 0; }
  Color8 At(int x, int y) const {
    uint32_t v = Row(y)[x];
    return {uint8_t(v >> rShift), uint8_t(v >> gShift), uint8_t(v >> bShift),
            hasAlpha ? uint8_t(v >> aShift) : uint8_t(255)};
  }
};

// An RGBA frame in memory, four bytes a pixel in the given layout; new pixels are 0.
class RgbaFrame {
 public:
  explicit RgbaFrame(ChannelShifts shifts = {}) : shifts_(shifts) {}
  // Keeps the pixels when the size does not change.
  void Resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = std::max(0, width), height_ = std::max(0, height);
    pixels_.assign(size_t(width_) * size_t(height_), 0);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  int pitch() const { return width_ * 4; }
  uint8_t* data() { return reinterpret_cast<uint8_t*>(pixels_.data()); }
  const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
  PixelTarget target() {
    PixelTarget t;
    t.pixels = data();
    t.width = width_, t.height = height_, t.pitch = pitch();
    t.rShift = shifts_.r, t.gShift = shifts_.g, t.bShift = shifts_.b, t.aShift = shifts_.a;
    return t;
  }
  PixelTarget target() const { return const_cast<RgbaFrame*>(this)->target(); }

 private:
  ChannelShifts shifts_;
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
};

// How much of each pixel a rendered text covers, a byte a pixel, rows top to bottom.
struct CoverageMask {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;
  const uint8_t* Row(int y) const { return coverage.data() + size_t(y) * size_t(width); }
};

}  // namespace oneline
