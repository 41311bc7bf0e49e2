#pragma once
#include <cstdint>
#include <optional>

#include "app/draw/DrawTypes.hpp"

namespace oneline {

// Fills convex polygons with linearly interpolated colours, as SDL's geometry rendering fills
// triangles with its blend mode BLEND: a pixel belongs to a polygon when its centre does (left and top edges
// inclusive, so polygons sharing an edge never cover a pixel twice), and colours blend source-over.
// A polygon is filled a row at a time between its two edge chains, colours stepping along the row:
// SDL's own software filler walks every pixel of each triangle's bounding box through a temporary
// surface, which is far too slow for full-HD frames. The colour across a polygon of more than three
// corners is the plane through three of them, exact for the shapes drawn here (uniform colours, ramps
// along a line).
class SpanRasterizer {
 public:
  void SetClip(const IntRect* clip);  // nullptr: the whole target
  // A convex polygon of `count` vertices given by index (any winding). A polygon that is not convex
  // is filled as the fan of triangles from its first vertex.
  void FillPolygon(const PixelTarget& target, const Vertex* vertices, const int* ids, int count) const;
  void FillTriangle(const PixelTarget& target, const Vertex& a, const Vertex& b, const Vertex& c) const;
  // `color` through a coverage mask of w x h bytes (`stride` bytes apart in a row, rows `pitch`
  // apart) placed with its top left at (x, y): rendered text, white on transparent.
  void FillMask(const PixelTarget& target, const uint8_t* coverage, int stride, int pitch, int w, int h, int x, int y,
                Color8 color) const;
  // Sets every pixel inside the clip to `color` as it is, without blending.
  void SetPixels(const PixelTarget& target, Color8 color) const;
  // `color` through `mask` stretched over `dst` and turned by `angle` degrees clockwise about
  // `centre` (relative to dst's corner), each pixel sampled at its centre through the inverse
  // turn with bilinear weights, so a pixel does not depend on which other rows are drawn.
  void FillTurnedMask(const PixelTarget& target, const CoverageMask& mask, const FloatRect& dst, double angle,
                      FloatPoint centre, Color8 color) const;
  // Consecutive index triples; `indices` null: consecutive vertices.
  void FillTriangles(const PixelTarget& target, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) const;

 private:
  void Scan(const PixelTarget& target, const Vertex* const* v, int n) const;
  std::optional<IntRect> clip_;
};

}  // namespace oneline
