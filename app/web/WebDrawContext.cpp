// DrawContext for the browser: every shape is filled straight into the RGBA image by the span
// rasterizer, on this thread (the web build has no threads), and rendered text is blended from its
// coverage. There is no renderer, so nothing else is queued.
#include <algorithm>
#include <cmath>

#include "app/draw/DrawContext.hpp"
#include "engine/Log.hpp"

namespace oneline {

SDL_Color ToSdl(engine::Color c, float alpha) {
  auto byte = [](float v) { return v >= 1 ? Uint8(255) : v > 0 ? Uint8(v * 255.0f + 0.5f) : Uint8(0); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

int DrawContext::DefaultThreads() { return 0; }

DrawContext::DrawContext(SDL_Renderer* renderer, SDL_Surface* directTarget, int)
    : renderer_(renderer), surface_(directTarget) {
  // The image gets its size with the first frame; each fill checks it.
  direct_ = surface_ != nullptr;
  if (!direct_) engine::Debug::LogError("web drawing: no target image; nothing is drawn");
}

DrawContext::~DrawContext() = default;

int DrawContext::width() const { return surface_ ? surface_->w : 0; }
int DrawContext::height() const { return surface_ ? surface_->h : 0; }

void DrawContext::Clear(engine::Color color) {
  FlushTriangles();
  auto target = PixelTarget::Of(surface_);
  if (!target) return;
  // A clear sets the pixels (no blending), inside the clip when there is one.
  SDL_Color c = ToSdl(color);
  SDL_Rect area{0, 0, target->width, target->height};
  if (clip_) SDL_IntersectRect(&area, &*clip_, &area);
  uint32_t pixel = uint32_t(c.r) << target->rShift | uint32_t(c.g) << target->gShift | uint32_t(c.b) << target->bShift |
                   uint32_t(c.a) << target->aShift;
  for (int y = area.y; y < area.y + area.h; ++y) std::fill_n(target->Row(y) + area.x, area.w, pixel);
}

void DrawContext::SetClip(std::optional<SDL_Rect> clip) {
  FlushTriangles();
  clip_ = clip;
  rasterizer_.SetClip(clip_ ? &*clip_ : nullptr);
}

int DrawContext::AddVertex(engine::Vector2 p, SDL_Color color) {
  vertices_.push_back(SDL_Vertex{{p.x, p.y}, color, {0, 0}});
  return int(vertices_.size()) - 1;
}

void DrawContext::AddTriangle(int a, int b, int c) { AddPolygon({a, b, c}); }

void DrawContext::AddPolygon(std::initializer_list<int> ids) { AddPolygon(ids.begin(), int(ids.size())); }

void DrawContext::AddPolygon(const int* ids, int count) {
  if (count < 3) return;
  shapes_.push_back({int(corners_.size()), count});
  corners_.insert(corners_.end(), ids, ids + count);
}

void DrawContext::DrawTexture(SDL_Texture*, const SDL_FRect&, double, SDL_FPoint) {
  // The web draws no textures: every picture is shapes or rendered text.
  FlushTriangles();
}

void DrawContext::DrawTinted(SDL_Texture*, SDL_Surface* mask, const SDL_FRect& dst, SDL_Color color, double angle,
                             SDL_FPoint centre) {
  FlushTriangles();
  auto target = PixelTarget::Of(surface_);
  if (!target || !mask || !mask->pixels || !mask->format || mask->format->BytesPerPixel != 4) return;
  const uint8_t* alpha = static_cast<const uint8_t*>(mask->pixels) + mask->format->Ashift / 8;
  float x = dst.x, y = dst.y;
  if (angle != 0) {
    // Turned text is drawn upright about the same centre point (the game turns labels only a little,
    // while they pop).
    float a = float(angle) * engine::math::Deg2Rad, c = std::cos(a), s = std::sin(a);
    float mx = dst.w / 2 - centre.x, my = dst.h / 2 - centre.y;
    x += centre.x + mx * c - my * s - dst.w / 2;
    y += centre.y + mx * s + my * c - dst.h / 2;
  }
  rasterizer_.FillMask(*target, alpha, 4, mask->pitch, mask->w, mask->h, int(std::lround(x)), int(std::lround(y)),
                       color);
}

void DrawContext::FlushTriangles() {
  if (!shapes_.empty() && direct_) {
    if (auto target = PixelTarget::Of(surface_)) FillDirect(*target);
  }
  vertices_.clear();
  corners_.clear();
  shapes_.clear();
}

void DrawContext::FillDirect(const PixelTarget& target) {
  for (auto [first, count] : shapes_)
    rasterizer_.FillPolygon(target, vertices_.data(), &corners_[size_t(first)], count);
}

void DrawContext::Flush() { FlushTriangles(); }

}  // namespace oneline
