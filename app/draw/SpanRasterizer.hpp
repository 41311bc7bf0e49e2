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

// Fills convex polygons with linearly interpolated colours, as SDL_RenderGeometry fills triangles
// with the blend mode BLEND: a pixel belongs to a polygon when its centre does (left and top edges
// inclusive, so polygons sharing an edge never cover a pixel twice), and colours blend source-over.
// A polygon is filled a row at a time between its two edge chains, colours stepping along the row:
// SDL's own software filler walks every pixel of each triangle's bounding box through a temporary
// surface, which is far too slow for full-HD frames. The colour across a polygon of more than three
// corners is the plane through three of them, exact for the shapes drawn here (uniform colours, ramps
// along a line).
class SpanRasterizer {
 public:
  void SetClip(const SDL_Rect* clip);  // nullptr: the whole target
  // A convex polygon of `count` vertices given by index (any winding). A polygon that is not convex
  // is filled as the fan of triangles from its first vertex.
  void FillPolygon(const PixelTarget& target, const SDL_Vertex* vertices, const int* ids, int count) const;
  void FillTriangle(const PixelTarget& target, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) const;
  // `color` through a coverage mask of w x h bytes (`stride` bytes apart in a row, rows `pitch`
  // apart) placed with its top left at (x, y): rendered text, white on transparent.
  void FillMask(const PixelTarget& target, const uint8_t* coverage, int stride, int pitch, int w, int h, int x, int y,
                SDL_Color color) const;
  // Consecutive index triples, as SDL_RenderGeometry takes them; `indices` null: consecutive vertices.
  void FillTriangles(const PixelTarget& target, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) const;

 private:
  void Scan(const PixelTarget& target, const SDL_Vertex* const* v, int n) const;
  std::optional<SDL_Rect> clip_;
};

}  // namespace oneline
