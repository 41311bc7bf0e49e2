#include "app/draw/SpanRasterizer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oneline {

std::optional<PixelTarget> PixelTarget::Of(SDL_Surface* surface) {
  if (!surface || !surface->pixels || !surface->format) return std::nullopt;
  const SDL_PixelFormat* f = surface->format;
  if (f->BytesPerPixel != 4) return std::nullopt;
  auto eightBits = [](Uint32 mask, Uint8 shift) { return mask == (0xFFu << shift); };
  if (!eightBits(f->Rmask, f->Rshift) || !eightBits(f->Gmask, f->Gshift) || !eightBits(f->Bmask, f->Bshift))
    return std::nullopt;
  PixelTarget t;
  t.pixels = static_cast<uint8_t*>(surface->pixels);
  t.width = surface->w;
  t.height = surface->h;
  t.pitch = surface->pitch;
  t.rShift = f->Rshift;
  t.gShift = f->Gshift;
  t.bShift = f->Bshift;
  t.hasAlpha = f->Amask != 0 && eightBits(f->Amask, f->Ashift);
  // Without an alpha channel the spare byte is written as opaque padding.
  t.aShift = f->Ashift;
  if (!t.hasAlpha) {
    int used = (1 << (f->Rshift / 8)) | (1 << (f->Gshift / 8)) | (1 << (f->Bshift / 8));
    for (int byte = 0; byte < 4; ++byte)
      if (!(used & (1 << byte))) t.aShift = byte * 8;
  }
  return t;
}

void TriangleRasterizer::SetClip(const SDL_Rect* clip) {
  if (clip) clip_ = *clip;
  else clip_.reset();
}

void TriangleRasterizer::Fill(const PixelTarget& target, const SDL_Vertex* v, int vertexCount, const int* indices,
                              int indexCount) const {
  if (indices) {
    for (int i = 0; i + 2 < indexCount; i += 3) {
      int a = indices[i], b = indices[i + 1], c = indices[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
      FillTriangle(target, v[a], v[b], v[c]);
    }
  } else {
    for (int i = 0; i + 2 < vertexCount; i += 3) FillTriangle(target, v[i], v[i + 1], v[i + 2]);
  }
}

namespace {

inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

struct Channels {
  int shift[4];  // r, g, b, a
  bool hasAlpha;
};

inline uint32_t Pack(const Channels& ch, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return (r << ch.shift[0]) | (g << ch.shift[1]) | (b << ch.shift[2]) | ((ch.hasAlpha ? a : 255u) << ch.shift[3]);
}

// Source-over, as SDL's BLEND: rgb = src * a + dst * (1 - a); alpha = a + dstA * (1 - a).
inline uint32_t Blend(const Channels& ch, uint32_t dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  uint32_t ia = 255 - a;
  uint32_t dr = (dst >> ch.shift[0]) & 255, dg = (dst >> ch.shift[1]) & 255, db = (dst >> ch.shift[2]) & 255;
  uint32_t da = ch.hasAlpha ? (dst >> ch.shift[3]) & 255 : 255;
  return Pack(ch, Div255(r * a + dr * ia), Div255(g * a + dg * ia), Div255(b * a + db * ia), a + Div255(da * ia));
}

// A channel as a plane over the triangle: value(x, y) = c + dx * x + dy * y.
struct Plane {
  float c = 0, dx = 0, dy = 0;
  float At(float x, float y) const { return c + dx * x + dy * y; }
};

inline float EdgeX(const SDL_FPoint& top, const SDL_FPoint& bottom, float y) {
  return top.x + (y - top.y) * (bottom.x - top.x) / (bottom.y - top.y);
}

inline int ToFixed(float v) { return int(std::lround(std::clamp(v, 0.0f, 255.0f) * 65536.0f)); }

}  // namespace

void TriangleRasterizer::FillTriangle(const PixelTarget& target, const SDL_Vertex& va, const SDL_Vertex& vb,
                                      const SDL_Vertex& vc) const {
  const SDL_Vertex* v[3] = {&va, &vb, &vc};
  std::sort(v, v + 3, [](const SDL_Vertex* p, const SDL_Vertex* q) { return p->position.y < q->position.y; });
  const SDL_FPoint &p0 = v[0]->position, &p1 = v[1]->position, &p2 = v[2]->position;
  float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (!(std::fabs(area) > 1e-6f) || !std::isfinite(area)) return;

  int clipX0 = 0, clipY0 = 0, clipX1 = target.width, clipY1 = target.height;
  if (clip_) {
    clipX0 = std::max(clipX0, clip_->x);
    clipY0 = std::max(clipY0, clip_->y);
    clipX1 = std::min(clipX1, clip_->x + clip_->w);
    clipY1 = std::min(clipY1, clip_->y + clip_->h);
  }
  // Rows whose centre y + 0.5 lies in [p0.y, p2.y).
  int yStart = std::max(clipY0, int(std::ceil(p0.y - 0.5f)));
  int yEnd = std::min(clipY1, int(std::ceil(p2.y - 0.5f)));
  if (yStart >= yEnd) return;

  const SDL_Color c[3] = {v[0]->color, v[1]->color, v[2]->color};
  Channels ch{{target.rShift, target.gShift, target.bShift, target.aShift}, target.hasAlpha};
  bool uniform = std::memcmp(&c[0], &c[1], sizeof(SDL_Color)) == 0 && std::memcmp(&c[1], &c[2], sizeof(SDL_Color)) == 0;

  Plane plane[4];
  if (!uniform) {
    for (int k = 0; k < 4; ++k) {
      auto get = [&](int i) {
        const SDL_Color& col = c[i];
        return float(k == 0 ? col.r : k == 1 ? col.g : k == 2 ? col.b : col.a);
      };
      float c0 = get(0), c1 = get(1), c2 = get(2);
      Plane& pl = plane[k];
      pl.dx = ((c1 - c0) * (p2.y - p0.y) - (c2 - c0) * (p1.y - p0.y)) / area;
      pl.dy = ((c2 - c0) * (p1.x - p0.x) - (c1 - c0) * (p2.x - p0.x)) / area;
      pl.c = c0 - pl.dx * p0.x - pl.dy * p0.y;
    }
  }
  const uint32_t ur = c[0].r, ug = c[0].g, ub = c[0].b, ua = c[0].a;
  const uint32_t opaque = Pack(ch, ur, ug, ub, 255);

  for (int y = yStart; y < yEnd; ++y) {
    float yc = float(y) + 0.5f;
    float xa = EdgeX(p0, p2, yc);
    float xb = yc < p1.y ? EdgeX(p0, p1, yc) : EdgeX(p1, p2, yc);
    float left = std::min(xa, xb), right = std::max(xa, xb);
    int xs = std::max(clipX0, int(std::ceil(left - 0.5f)));
    int xe = std::min(clipX1, int(std::ceil(right - 0.5f)));
    if (xs >= xe) continue;
    uint32_t* row = target.Row(y);
    int n = xe - xs;

    if (uniform) {
      if (ua == 255) {
        std::fill_n(row + xs, n, opaque);
      } else if (ua > 0) {
        for (int x = xs; x < xe; ++x) row[x] = Blend(ch, row[x], ur, ug, ub, ua);
      }
      continue;
    }
    // Span end colours, clamped; a linear run between two in-range values stays in range.
    float x0 = float(xs) + 0.5f, x1 = float(xe - 1) + 0.5f;
    int start[4], step[4];
    bool flat = true;
    for (int k = 0; k < 4; ++k) {
      int a = ToFixed(plane[k].At(x0, yc)), b = ToFixed(plane[k].At(x1, yc));
      start[k] = a;
      step[k] = n > 1 ? (b - a) / (n - 1) : 0;
      if (std::abs(b - a) >= 65536) flat = false;
    }
    if (flat) {
      // Less than one step of colour across the span: one colour for all of it.
      uint32_t r = uint32_t(start[0] + step[0] * (n / 2) + 32768) >> 16;
      uint32_t g = uint32_t(start[1] + step[1] * (n / 2) + 32768) >> 16;
      uint32_t b = uint32_t(start[2] + step[2] * (n / 2) + 32768) >> 16;
      uint32_t a = uint32_t(start[3] + step[3] * (n / 2) + 32768) >> 16;
      r = std::min(r, 255u), g = std::min(g, 255u), b = std::min(b, 255u), a = std::min(a, 255u);
      if (a == 255) std::fill_n(row + xs, n, Pack(ch, r, g, b, 255));
      else if (a > 0)
        for (int x = xs; x < xe; ++x) row[x] = Blend(ch, row[x], r, g, b, a);
      continue;
    }
    int r = start[0] + 32768, g = start[1] + 32768, b = start[2] + 32768, a = start[3] + 32768;
    for (int x = xs; x < xe; ++x) {
      uint32_t ca = std::min(uint32_t(a) >> 16, 255u);
      uint32_t cr = std::min(uint32_t(r) >> 16, 255u), cg = std::min(uint32_t(g) >> 16, 255u),
               cb = std::min(uint32_t(b) >> 16, 255u);
      if (ca == 255) row[x] = Pack(ch, cr, cg, cb, 255);
      else if (ca > 0) row[x] = Blend(ch, row[x], cr, cg, cb, ca);
      r += step[0], g += step[1], b += step[2], a += step[3];
    }
  }
}

}  // namespace oneline
