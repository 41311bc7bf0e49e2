// The browser's side of DrawContext: every shape and text is filled straight into the RGBA image
// by the span rasterizer, on this thread (the web build has no threads). There is no renderer: a
// turned text is drawn upright about the same centre, and a clear that cannot be a polygon sets
// the pixels itself.
#include <algorithm>
#include <cmath>

#include "app/draw/DrawContext.hpp"
#include "engine/Log.hpp"

namespace oneline {

int DrawContext::DefaultThreads() { return 0; }

DrawContext::DrawContext(SDL_Renderer* renderer, SDL_Surface* directTarget, int)
    : renderer_(renderer), surface_(directTarget), threads_(0) {
  // The image gets its size with the first frame; each fill checks it.
  direct_ = surface_ != nullptr;
  if (!direct_) engine::Debug::LogError("web drawing: no target image; nothing is drawn");
}

void DrawContext::SetDirectTarget(SDL_Surface* directTarget) {
  if (directTarget == surface_) return;
  Flush();
  surface_ = directTarget;
  direct_ = surface_ != nullptr;
  changes_.Invalidate();
}

int DrawContext::width() const { return surface_ ? surface_->w : 0; }
int DrawContext::height() const { return surface_ ? surface_->h : 0; }

void DrawContext::DrawTexture(SDL_Texture*, const SDL_FRect&, double, SDL_FPoint, uint64_t) {
  // The web draws no textures: every picture is shapes or rendered text.
}

void DrawContext::DrawTinted(SDL_Texture*, SDL_Surface* mask, const SDL_FRect& dst, SDL_Color color, double angle,
                             SDL_FPoint centre, uint64_t content) {
  if (!mask || !mask->pixels || !mask->format || mask->format->BytesPerPixel != 4) return;
  SDL_FRect at = dst;
  if (angle != 0) {
    // Turned text is drawn upright about the same centre point (the game turns labels only a little,
    // while they pop).
    float a = float(angle) * engine::math::Deg2Rad, c = std::cos(a), s = std::sin(a);
    float mx = dst.w / 2 - centre.x, my = dst.h / 2 - centre.y;
    at.x += centre.x + mx * c - my * s - dst.w / 2;
    at.y += centre.y + mx * s + my * c - dst.h / 2;
  }
  AddPicture(Op::Kind::Mask, nullptr, mask, at, color, 0, {0, 0}, content);
}

void DrawContext::RunThroughRenderer() {}

void DrawContext::DrawThroughRenderer(const Op& op, const SDL_Rect& rows) {
  // Only a clear comes here: it sets the pixels (no blending), inside the clip when there is one.
  auto target = PixelTarget::Of(surface_);
  if (!target || op.kind != Op::Kind::Clear) return;
  SDL_Rect area{0, 0, target->width, target->height};
  SDL_IntersectRect(&area, &rows, &area);
  if (op.clip) SDL_IntersectRect(&area, &*op.clip, &area);
  const SDL_Color& c = op.color;
  uint32_t pixel = uint32_t(c.r) << target->rShift | uint32_t(c.g) << target->gShift | uint32_t(c.b) << target->bShift |
                   uint32_t(c.a) << target->aShift;
  for (int y = area.y; y < area.y + area.h; ++y) std::fill_n(target->Row(y) + area.x, area.w, pixel);
}

void DrawContext::FlushRenderer() {}

std::optional<PixelTarget> DrawContext::LockTarget() { return PixelTarget::Of(surface_); }

void DrawContext::UnlockTarget() {}

}  // namespace oneline
