#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>

namespace oneline {

// A 32-bit RGB(A) pixel buffer, as a software renderer's target surface holds it.
struct PixelTarget {
  uint8_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;  // pitch in bytes
  int rShift = 16, gShift = 8, bShift = 0, aShift = 24;
  bool hasAlpha = true;

  // Empty unless the surface stores 4 bytes per pixel with 8-bit channels.
  static std::optional<PixelTarget> Of(SDL_Surface* surface);
  uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(pixels + ptrdiff_t(y) * pitch); }
};

// Fills colour-interpolated triangles as SDL_RenderGeometry does with the blend mode BLEND: a pixel
// belongs to a triangle when its centre does (left and top edges inclusive, so triangles sharing an
// edge never cover a pixel twice), colours are interpolated linearly and blended source-over.
// SDL's own software filler walks every pixel of each triangle's bounding box through a temporary
// surface; this one fills spans, which keeps a full-HD frame of thick lines within a few
// milliseconds.
class TriangleRasterizer {
 public:
  void SetClip(const SDL_Rect* clip);  // nullptr: the whole target
  // `indices` may be null: then consecutive vertices form the triangles.
  void Fill(const PixelTarget& target, const SDL_Vertex* vertices, int vertexCount, const int* indices,
            int indexCount) const;
  void FillTriangle(const PixelTarget& target, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) const;

 private:
  std::optional<SDL_Rect> clip_;
};

}  // namespace oneline
