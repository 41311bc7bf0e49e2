#pragma once
#include <SDL.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/draw/BandWorkers.hpp"
#include "app/draw/SpanRasterizer.hpp"
#include "engine/Color.hpp"
#include "engine/Math.hpp"

namespace oneline {

// SDL's 8-bit colour of an engine colour, alpha scaled by `alpha`.
SDL_Color ToSdl(engine::Color c, float alpha = 1.0f);

// Where one frame is drawn: an SDL renderer, with batched colour triangles and textures in call
// order. Coordinates are the renderer's output pixels, origin top left.
// With `directTarget`, the surface a software renderer draws into, triangles are filled straight
// into it (see SpanRasterizer); textures still go through the renderer, which is flushed at every
// switch so that the order of drawing holds.
class DrawContext {
 public:
  // Direct fills of big batches are split over `threads` helper threads (0: this thread only).
  explicit DrawContext(SDL_Renderer* renderer, SDL_Surface* directTarget = nullptr, int threads = DefaultThreads());
  static int DefaultThreads();
  ~DrawContext();
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  bool direct() const { return direct_; }
  // A window's surface changes when the window is resized: the new one, between frames.
  void SetDirectTarget(SDL_Surface* directTarget);
  int width() const;
  int height() const;

  void Clear(engine::Color color);
  void SetClip(std::optional<SDL_Rect> clip);
  const std::optional<SDL_Rect>& clip() const { return clip_; }

  // Shapes are batched until a texture, a clip change or Flush. A polygon is convex, its corners
  // given by vertex id in order; SDL draws it as a fan of triangles.
  int AddVertex(engine::Vector2 position, SDL_Color color);
  void AddTriangle(int a, int b, int c);
  void AddPolygon(std::initializer_list<int> ids);
  void AddPolygon(const int* ids, int count);
  size_t pendingShapes() const { return shapes_.size(); }

  // `angle` in degrees clockwise about `centre` (relative to dst), as SDL_RenderCopyEx.
  void DrawTexture(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_FPoint centre);
  // A white-on-transparent picture (rendered text) in `color`. `mask` is its 32-bit surface: into a
  // direct target an unturned one is blended straight from it, which is much faster than SDL's
  // colour-modulated copy; otherwise the texture goes through the renderer.
  void DrawTinted(SDL_Texture* texture, SDL_Surface* mask, const SDL_FRect& dst, SDL_Color color, double angle,
                  SDL_FPoint centre);
  void Flush();

 private:
  void FlushTriangles();
  void FillDirect(const PixelTarget& target);
  size_t FirstUnhiddenShape(const SDL_Rect& area) const;
  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  int threads_;
  bool direct_ = false;
  bool rendererDirty_ = false;  // the renderer holds queued commands not yet drawn
  std::optional<SDL_Rect> clip_;
  SpanRasterizer rasterizer_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> corners_;                    // vertex ids of every shape, one after another
  std::vector<std::pair<int, int>> shapes_;     // first corner and corner count
  std::vector<int> indices_;                    // the fans, for SDL
  std::vector<std::pair<float, float>> spans_;  // each shape's top and bottom, for the bands
  std::unique_ptr<BandWorkers> workers_;
};

}  // namespace oneline
