// The SDL renderer's side of DrawContext: its output, what only it can draw, and its target surface.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/draw/DrawContext.hpp"

namespace oneline {

namespace {
constexpr int kMaxThreads = 3;
}  // namespace

// Without a usable override, one core is left for the drawing thread, and more than kMaxThreads
// helpers are not started.
int DrawContext::DefaultThreads() {
  // ONELINE_DRAW_THREADS overrides, for measuring (0: fill on the drawing thread only).
  if (const char* env = std::getenv("ONELINE_DRAW_THREADS")) {
    char* end = nullptr;
    long n = std::strtol(env, &end, 10);
    // The whole value must parse as a number, so "4x" falls through to the core count. Out of
    // range values are clamped: 99 gives 16 and -2 gives 0.
    if (end != env && *end == 0) return int(std::clamp(n, 0L, 16L));
  }
  // The standard lets this return 0 when the count is unknown; the clamp then turns -1 into 0
  // helpers.
  int cores = int(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, kMaxThreads);
}

DrawContext::DrawContext(SDL_Renderer* renderer, SDL_Surface* directTarget, int threads)
    : renderer_(renderer), surface_(nullptr), threads_(threads) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SetDirectTarget(directTarget);
}

void DrawContext::SetDirectTarget(SDL_Surface* directTarget) {
  if (directTarget == surface_) return;
  // What is already listed belongs to the old surface, so it is drawn before surface_ changes.
  Flush();
  surface_ = directTarget;
  // A surface PixelTarget cannot take leaves direct_ false, and drawing then goes through the
  // renderer.
  direct_ = surface_ && PixelTarget::Of(surface_).has_value();
  if (direct_ && threads_ > 0 && !workers_) workers_ = std::make_unique<BandWorkers>(threads_);
  changes_.Invalidate();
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

void DrawContext::DrawTexture(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_FPoint centre,
                              uint64_t content) {
  AddPicture(Op::Kind::Texture, texture, nullptr, dst, std::nullopt, angle, centre, content);
}

void DrawContext::DrawTinted(SDL_Texture* texture, SDL_Surface* mask, const SDL_FRect& dst, SDL_Color color,
                             double angle, SDL_FPoint centre, uint64_t content) {
  // The mask is copied pixel for pixel, so its size must match dst after truncation: a 40.6 wide
  // dst still fits a 40 wide mask. Anything scaled or turned becomes a Texture step.
  bool straight = direct_ && angle == 0 && mask && mask->format->BytesPerPixel == 4 && mask->format->Amask != 0 &&
                  int(dst.w) == mask->w && int(dst.h) == mask->h;
  AddPicture(straight ? Op::Kind::Mask : Op::Kind::Texture, texture, straight ? mask : nullptr, dst, color, angle,
             centre, content);
}

void DrawContext::RunThroughRenderer() {
  for (const Op& op : ops_) {
    if (op.kind != Op::Kind::Shapes) {
      DrawThroughRenderer(op, SDL_Rect{0, 0, width(), height()});
      continue;
    }
    SDL_RenderSetClipRect(renderer_, op.clip ? &*op.clip : nullptr);
    indices_.clear();
    for (size_t i = op.first; i < op.last; ++i) {
      const Shape& s = shapes_[i];
      // Corners 0 to 4 give the triangles 0-1-2, 0-2-3 and 0-3-4; fewer than three corners give
      // none.
      for (int k = 1; k + 1 < s.count; ++k)
        indices_.insert(indices_.end(),
                        {corners_[size_t(s.first)], corners_[size_t(s.first + k)], corners_[size_t(s.first + k + 1)]});
    }
    // Corner ids index the whole vertex list, so all of it is passed for each step. One call per
    // step keeps shapes and pictures in call order.
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    rendererDirty_ = true;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void DrawContext::DrawThroughRenderer(const Op& op, const SDL_Rect& rows) {
  SDL_Rect clip = rows;
  if (op.clip && !SDL_IntersectRect(&rows, &*op.clip, &clip)) return;
  SDL_RenderSetClipRect(renderer_, &clip);
  if (op.kind == Op::Kind::Clear) {
    SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
    SDL_RenderClear(renderer_);
  } else {
    if (op.tinted) {
      // SDL keeps the tint on the texture, so it is set before each tinted copy and one texture
      // can appear in several colours.
      SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
      SDL_SetTextureAlphaMod(op.texture, op.color.a);
    }
    if (op.angle == 0)
      SDL_RenderCopyF(renderer_, op.texture, nullptr, &op.dst);
    else
      SDL_RenderCopyExF(renderer_, op.texture, nullptr, &op.dst, op.angle, &op.centre, SDL_FLIP_NONE);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  rendererDirty_ = true;
}

// SDL may only queue commands, so they must be flushed before the surface's pixels are touched
// directly, or the order would break.
void DrawContext::FlushRenderer() {
  if (rendererDirty_) SDL_RenderFlush(renderer_);
  rendererDirty_ = false;
}

std::optional<PixelTarget> DrawContext::LockTarget() {
  // Only a lock that was really taken is remembered, so UnlockTarget never releases one that was
  // not.
  locked_ = SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) == 0;
  return PixelTarget::Of(surface_);
}

void DrawContext::UnlockTarget() {
  if (locked_) SDL_UnlockSurface(surface_);
  locked_ = false;
}

}  // namespace oneline
