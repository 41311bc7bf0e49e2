#pragma once
#include <SDL.h>

#include <optional>
#include <vector>

#include "app/draw/SpanRasterizer.hpp"
#include "engine/Color.hpp"
#include "engine/Math.hpp"

namespace oneline {

// SDL's 8-bit colour of an engine colour, alpha scaled by `alpha`.
SDL_Color ToSdl(engine::Color c, float alpha = 1.0f);

// Where one frame is drawn: an SDL renderer, with batched colour triangles and textures in call
// order. Coordinates are the renderer's output pixels, origin top left.
// With `directTarget`, the surface a software renderer draws into, triangles are filled straight
// into it (see TriangleRasterizer); textures still go through the renderer, which is flushed at
// every switch so that the order of drawing holds.
class DrawContext {
 public:
  explicit DrawContext(SDL_Renderer* renderer, SDL_Surface* directTarget = nullptr);
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  bool direct() const { return direct_; }
  int width() const;
  int height() const;

  void Clear(engine::Color color);
  void SetClip(std::optional<SDL_Rect> clip);
  const std::optional<SDL_Rect>& clip() const { return clip_; }

  // Triangles are batched until a texture, a clip change or Flush.
  int AddVertex(engine::Vector2 position, SDL_Color color);
  void AddTriangle(int a, int b, int c);
  size_t pendingTriangles() const { return indices_.size() / 3; }

  // `angle` in degrees clockwise about `centre` (relative to dst), as SDL_RenderCopyEx.
  void DrawTexture(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_FPoint centre);
  void Flush();

 private:
  void FlushTriangles();
  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  bool direct_ = false;
  bool rendererDirty_ = false;  // the renderer holds queued commands not yet drawn
  std::optional<SDL_Rect> clip_;
  TriangleRasterizer rasterizer_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace oneline
