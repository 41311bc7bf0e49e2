#include "app/draw/DrawContext.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace oneline {

SDL_Color ToSdl(engine::Color c, float alpha) {
  auto byte = [](float v) { return v >= 1 ? Uint8(255) : v > 0 ? Uint8(v * 255.0f + 0.5f) : Uint8(0); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

namespace {
// Below this many shapes a flush is not worth waking the helpers for.
constexpr size_t kShapesPerBand = 48;
constexpr int kMaxThreads = 3;
}  // namespace

int DrawContext::DefaultThreads() {
  // ONELINE_DRAW_THREADS overrides, for measuring (0: fill on the drawing thread only).
  if (const char* env = std::getenv("ONELINE_DRAW_THREADS")) {
    char* end = nullptr;
    long n = std::strtol(env, &end, 10);
    if (end != env && *end == 0) return int(std::clamp(n, 0L, 16L));
  }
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
  Flush();
  surface_ = directTarget;
  direct_ = surface_ && PixelTarget::Of(surface_).has_value();
  if (direct_ && threads_ > 0 && !workers_) workers_ = std::make_unique<BandWorkers>(threads_);
}

DrawContext::~DrawContext() = default;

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
  if (direct_ && !clip_ && c.a == 255) {
    // An opaque rectangle over everything fills the same pixels, split over the helpers with the
    // rest of the batch.
    float w = float(surface_->w), h = float(surface_->h);
    AddPolygon({AddVertex({0, 0}, c), AddVertex({w, 0}, c), AddVertex({w, h}, c), AddVertex({0, h}, c)});
    return;
  }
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

void DrawContext::AddTriangle(int a, int b, int c) { AddPolygon({a, b, c}); }

void DrawContext::AddPolygon(std::initializer_list<int> ids) { AddPolygon(ids.begin(), int(ids.size())); }

void DrawContext::AddPolygon(const int* ids, int count) {
  if (count < 3) return;
  shapes_.push_back({int(corners_.size()), count});
  corners_.insert(corners_.end(), ids, ids + count);
}

void DrawContext::DrawTexture(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_FPoint centre) {
  FlushTriangles();
  if (angle == 0)
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
  else
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
  rendererDirty_ = true;
}

void DrawContext::DrawTinted(SDL_Texture* texture, SDL_Surface* mask, const SDL_FRect& dst, SDL_Color color,
                             double angle, SDL_FPoint centre) {
  bool straight = direct_ && angle == 0 && mask && mask->format->BytesPerPixel == 4 && mask->format->Amask != 0 &&
                  int(dst.w) == mask->w && int(dst.h) == mask->h;
  if (!straight) {
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    DrawTexture(texture, dst, angle, centre);
    return;
  }
  FlushTriangles();
  if (rendererDirty_) SDL_RenderFlush(renderer_);
  rendererDirty_ = false;
  bool locked = SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) == 0;
  if (auto target = PixelTarget::Of(surface_)) {
    const uint8_t* alpha = static_cast<const uint8_t*>(mask->pixels) + mask->format->Ashift / 8;
    rasterizer_.FillMask(*target, alpha, 4, mask->pitch, mask->w, mask->h, int(std::lround(dst.x)),
                         int(std::lround(dst.y)), color);
  }
  if (locked) SDL_UnlockSurface(surface_);
}

void DrawContext::FlushTriangles() {
  if (shapes_.empty()) {
    vertices_.clear();
    corners_.clear();
    return;
  }
  if (direct_) {
    if (rendererDirty_) SDL_RenderFlush(renderer_);
    rendererDirty_ = false;
    bool locked = SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) == 0;
    if (auto target = PixelTarget::Of(surface_)) FillDirect(*target);
    if (locked) SDL_UnlockSurface(surface_);
  } else {
    indices_.clear();
    for (auto [first, count] : shapes_)
      for (int k = 1; k + 1 < count; ++k)
        indices_.insert(indices_.end(),
                        {corners_[size_t(first)], corners_[size_t(first + k)], corners_[size_t(first + k + 1)]});
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    rendererDirty_ = true;
  }
  vertices_.clear();
  corners_.clear();
  shapes_.clear();
}

// The last shape of the batch that is opaque, convex and covers all of `area` writes every pixel
// there, so nothing before it shows (the clear under a full-screen background picture).
size_t DrawContext::FirstUnhiddenShape(const SDL_Rect& area) const {
  const float x0 = float(area.x), y0 = float(area.y), x1 = float(area.x + area.w), y1 = float(area.y + area.h);
  for (size_t i = shapes_.size(); i-- > 1;) {
    auto [first, count] = shapes_[i];
    const int* ids = &corners_[size_t(first)];
    bool opaque = true;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int k = 0; k < count && opaque; ++k) {
      const SDL_Vertex& v = vertices_[size_t(ids[k])];
      opaque = v.color.a == 255;
      minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
      minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    if (!opaque || minX > x0 || minY > y0 || maxX < x1 || maxY < y1) continue;
    // Convex, turning one way, with each corner of the area on the inner side of every edge.
    int sign = 0;
    bool covers = true;
    const SDL_FPoint corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int k = 0; k < count && covers; ++k) {
      const SDL_FPoint& a = vertices_[size_t(ids[k])].position;
      const SDL_FPoint& b = vertices_[size_t(ids[(k + 1) % count])].position;
      float ex = b.x - a.x, ey = b.y - a.y;
      if (ex == 0 && ey == 0) continue;
      for (const SDL_FPoint& c : corners) {
        float cross = ex * (c.y - a.y) - ey * (c.x - a.x);
        if (cross == 0) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        if (s != sign) covers = false;
      }
    }
    if (covers && sign != 0) return i;
  }
  return 0;
}

void DrawContext::FillDirect(const PixelTarget& target) {
  SDL_Rect area = clip_.value_or(SDL_Rect{0, 0, target.width, target.height});
  size_t start = FirstUnhiddenShape(area);
  shapes_.erase(shapes_.begin(), shapes_.begin() + ptrdiff_t(start));
  int bands = workers_ && shapes_.size() >= kShapesPerBand ? (workers_->threads() + 1) * 2 : 1;
  if (bands == 1) {
    for (auto [first, count] : shapes_)
      rasterizer_.FillPolygon(target, vertices_.data(), &corners_[size_t(first)], count);
    return;
  }
  spans_.clear();
  for (auto [first, count] : shapes_) {
    float top = vertices_[size_t(corners_[size_t(first)])].position.y, bottom = top;
    for (int k = 1; k < count; ++k) {
      float y = vertices_[size_t(corners_[size_t(first + k)])].position.y;
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
    spans_.push_back({top, bottom});
  }
  workers_->Run(bands, [&](int band) {
    int y0 = area.y + area.h * band / bands, y1 = area.y + area.h * (band + 1) / bands;
    SDL_Rect rows{area.x, y0, area.w, y1 - y0};
    SpanRasterizer part;
    part.SetClip(&rows);
    for (size_t i = 0; i < shapes_.size(); ++i) {
      // Rows y0 .. y1 - 1 have centres y0 + 0.5 .. y1 - 0.5.
      if (spans_[i].second < float(y0) || spans_[i].first > float(y1)) continue;
      part.FillPolygon(target, vertices_.data(), &corners_[size_t(shapes_[i].first)], shapes_[i].second);
    }
  });
}

void DrawContext::Flush() {
  FlushTriangles();
  if (rendererDirty_) SDL_RenderFlush(renderer_);
  rendererDirty_ = false;
}

}  // namespace oneline
