#include "app/draw/DrawContext.hpp"

#include <algorithm>
#include <cmath>

namespace oneline {

SDL_Color ToSdl(engine::Color c, float alpha) {
  auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

DrawContext::DrawContext(SDL_Renderer* renderer, SDL_Surface* directTarget)
    : renderer_(renderer), surface_(directTarget) {
  direct_ = surface_ && PixelTarget::Of(surface_).has_value();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

int DrawContext::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int DrawContext::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void DrawContext::Clear(engine::Color color) {
  FlushTriangles();
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  rendererDirty_ = true;
}

void DrawContext::SetClip(std::optional<SDL_Rect> clip) {
  FlushTriangles();
  clip_ = clip;
  SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
  rasterizer_.SetClip(clip_ ? &*clip_ : nullptr);
}

int DrawContext::AddVertex(engine::Vector2 p, SDL_Color color) {
  vertices_.push_back(SDL_Vertex{{p.x, p.y}, color, {0, 0}});
  return int(vertices_.size()) - 1;
}

void DrawContext::AddTriangle(int a, int b, int c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

void DrawContext::DrawTexture(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_FPoint centre) {
  FlushTriangles();
  if (angle == 0) SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
  else SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
  rendererDirty_ = true;
}

void DrawContext::FlushTriangles() {
  if (indices_.empty()) {
    vertices_.clear();
    return;
  }
  if (direct_) {
    if (rendererDirty_) SDL_RenderFlush(renderer_);
    rendererDirty_ = false;
    bool locked = SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) == 0;
    if (auto target = PixelTarget::Of(surface_))
      rasterizer_.Fill(*target, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    if (locked) SDL_UnlockSurface(surface_);
  } else {
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    rendererDirty_ = true;
  }
  vertices_.clear();
  indices_.clear();
}

void DrawContext::Flush() {
  FlushTriangles();
  if (rendererDirty_) SDL_RenderFlush(renderer_);
  rendererDirty_ = false;
}

}  // namespace oneline
