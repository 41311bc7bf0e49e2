#include "app/draw/SpanRasterizer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace oneline {

void SpanRasterizer::SetClip(const IntRect* clip) {
  if (clip)
    clip_ = *clip;
  else
    clip_.reset();
}

namespace {

constexpr int kMaxCorners = 512;

struct Channels {
  int shift[4];  // r, g, b, a
};

// The source's alpha byte holds 255 (the padding byte of a format without alpha, too).
inline uint32_t Pack(const Channels& ch, uint32_t r, uint32_t g, uint32_t b) {
  return (r << ch.shift[0]) | (g << ch.shift[1]) | (b << ch.shift[2]) | (255u << ch.shift[3]);
}

// Source-over, as SDL's BLEND: rgb = src * a + dst * (1 - a); alpha = a + dstA * (1 - a), which is
// the same weighting with the source alpha byte at 255. Two channels per multiply: bytes 0 and 2,
// then bytes 1 and 3, whichever channels they hold.
inline uint32_t Blend(uint32_t dst, uint32_t src, uint32_t a) {
  uint32_t ia = 255 - a;
  uint32_t lo = (src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * ia;
  uint32_t hi = ((src >> 8) & 0x00FF00FFu) * a + ((dst >> 8) & 0x00FF00FFu) * ia;
  lo = ((lo + 0x00800080u + ((lo >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  hi = ((hi + 0x00800080u + ((hi >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  return lo | (hi << 8);
}

// One colour at one alpha blended over a run of pixels: Blend, four pixels at a time where SSE2 is
// there (the same sums in 16-bit lanes, so the same bytes).
void BlendRun(uint32_t* p, int n, uint32_t src, uint32_t a) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i s = _mm_unpacklo_epi8(_mm_set1_epi32(int(src)), zero);
  const __m128i sa = _mm_mullo_epi16(s, _mm_set1_epi16(short(a)));
  const __m128i ia = _mm_set1_epi16(short(255 - a)), half = _mm_set1_epi16(128);
  auto two = [&](__m128i d) {
    __m128i v = _mm_add_epi16(sa, _mm_mullo_epi16(d, ia));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, half), _mm_srli_epi16(v, 8)), 8);
  };
  for (; x + 4 <= n; x += 4) {
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
    __m128i lo = two(_mm_unpacklo_epi8(d, zero)), hi = two(_mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < n; ++x) p[x] = Blend(p[x], src, a);
}

// A channel as a plane over the polygon: value(x, y) = c + dx * x + dy * y.
struct Plane {
  float c = 0, dx = 0, dy = 0;
  float At(float x, float y) const { return c + dx * x + dy * y; }
};

float Channel(const Color8& c, int k) { return float(k == 0 ? c.r : k == 1 ? c.g : k == 2 ? c.b : c.a); }

float Cross(const FloatPoint& o, const FloatPoint& a, const FloatPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y);
}

// ceil(v - 0.5) limited to [lo, hi] before it becomes an int, so far-off vertices cannot overflow.
inline int PixelEdge(float v, int lo, int hi) {
  float t = v - 0.5f;
  // Clamped before the conversion (a NaN becomes lo), as selects rather than branches: a row's
  // edges do not follow a pattern the branch predictor could learn.
  t = t > float(lo) ? t : float(lo);
  t = t < float(hi) ? t : float(hi);
  int i = int(t);  // truncation; t >= lo >= 0 here, so one step up makes the ceiling
  return i + int(float(i) < t);
}

// One side of a polygon from its top to its bottom vertex, walked downward a row at a time.
struct Chain {
  const Vertex* const* v;
  int n, at, step, end;  // current vertex index, +1 or -1 around the polygon, bottom index
  float x0 = 0, y0 = 0, slope = 0, nextY = 0;
  int Next(int i) const {
    i += step;
    return i < 0 ? i + n : i >= n ? i - n : i;
  }
  void Start(const Vertex* const* verts, int count, int from, int dir, int bottom) {
    v = verts, n = count, at = from, step = dir, end = bottom;
    Load();
  }
  // The edge from the current (upper) point to the next one down.
  void Load() {
    const FloatPoint& a = v[at]->position;
    const FloatPoint& b = v[Next(at)]->position;
    x0 = a.x, y0 = a.y, nextY = b.y;
    slope = b.y > a.y ? (b.x - a.x) / (b.y - a.y) : 0;
  }
  float X(float yc) {
    if (nextY <= yc) {
      while (at != end && v[Next(at)]->position.y <= yc) at = Next(at);
      Load();
    }
    return x0 + (yc - y0) * slope;
  }
};

}  // namespace

void SpanRasterizer::FillTriangles(const PixelTarget& target, const Vertex* v, int vertexCount, const int* indices,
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

void SpanRasterizer::FillMask(const PixelTarget& target, const uint8_t* coverage, int stride, int pitch, int w, int h,
                              int x, int y, Color8 color) const {
  int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, target.width), y1 = std::min(y + h, target.height);
  if (clip_) {
    x0 = std::max(x0, clip_->x), y0 = std::max(y0, clip_->y);
    x1 = std::min(x1, clip_->x + clip_->w), y1 = std::min(y1, clip_->y + clip_->h);
  }
  if (x0 >= x1 || y0 >= y1 || color.a == 0) return;
  Channels ch{{target.rShift, target.gShift, target.bShift, target.aShift}};
  const uint32_t src = Pack(ch, color.r, color.g, color.b);
  for (int row = y0; row < y1; ++row) {
    uint32_t* out = target.Row(row);
    const uint8_t* in = coverage + ptrdiff_t(row - y) * pitch + ptrdiff_t(x0 - x) * stride;
    for (int col = x0; col < x1; ++col, in += stride) {
      uint32_t a = *in;
      if (a == 0) continue;
      a = (a * color.a + 127) / 255;
      out[col] = a >= 255 ? src : Blend(out[col], src, a);
    }
  }
}

void SpanRasterizer::SetPixels(const PixelTarget& target, Color8 color) const {
  int x0 = 0, y0 = 0, x1 = target.width, y1 = target.height;
  if (clip_) {
    x0 = std::max(x0, clip_->x), y0 = std::max(y0, clip_->y);
    x1 = std::min(x1, clip_->x + clip_->w), y1 = std::min(y1, clip_->y + clip_->h);
  }
  if (x0 >= x1) return;
  const uint32_t pixel = uint32_t(color.r) << target.rShift | uint32_t(color.g) << target.gShift |
                         uint32_t(color.b) << target.bShift |
                         uint32_t(target.hasAlpha ? color.a : 255) << target.aShift;
  for (int y = y0; y < y1; ++y) std::fill_n(target.Row(y) + x0, x1 - x0, pixel);
}

void SpanRasterizer::FillTurnedMask(const PixelTarget& target, const CoverageMask& mask, const FloatRect& dst,
                                    double angle, FloatPoint centre, Color8 color) const {
  if (mask.width <= 0 || mask.height <= 0 || !(dst.w > 0) || !(dst.h > 0) || color.a == 0) return;
  const double rad = angle * 3.14159265358979323846 / 180.0;
  const float c = float(std::cos(rad)), s = float(std::sin(rad));
  const float px = dst.x + centre.x, py = dst.y + centre.y;
  // The turned rectangle's bounds, a pixel to spare.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (float x : {dst.x, dst.x + dst.w})
    for (float y : {dst.y, dst.y + dst.h}) {
      float ox = x - px, oy = y - py;
      float tx = px + ox * c - oy * s, ty = py + ox * s + oy * c;
      minX = std::min(minX, tx), maxX = std::max(maxX, tx), minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
  if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) return;
  int x0 = 0, y0 = 0, x1 = target.width, y1 = target.height;
  if (clip_) {
    x0 = std::max(x0, clip_->x), y0 = std::max(y0, clip_->y);
    x1 = std::min(x1, clip_->x + clip_->w), y1 = std::min(y1, clip_->y + clip_->h);
  }
  x0 = std::max(x0, int(std::max(-1.0f, std::floor(minX)))), x1 = std::min(x1, int(std::min(1e8f, maxX)) + 1);
  y0 = std::max(y0, int(std::max(-1.0f, std::floor(minY)))), y1 = std::min(y1, int(std::min(1e8f, maxY)) + 1);
  if (x0 >= x1 || y0 >= y1) return;
  Channels ch{{target.rShift, target.gShift, target.bShift, target.aShift}};
  const uint32_t src = Pack(ch, color.r, color.g, color.b);
  const float scaleX = float(mask.width) / dst.w, scaleY = float(mask.height) / dst.h;
  auto at = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) return 0;
    return mask.Row(y)[x];
  };
  for (int row = y0; row < y1; ++row) {
    uint32_t* out = target.Row(row);
    const float oy = float(row) + 0.5f - py;
    for (int col = x0; col < x1; ++col) {
      const float ox = float(col) + 0.5f - px;
      // Back through the turn into the mask's pixels, whose centres sit at i + 0.5.
      const float u = (px + ox * c + oy * s - dst.x) * scaleX - 0.5f;
      const float v = (py - ox * s + oy * c - dst.y) * scaleY - 0.5f;
      if (!(u > -1.0f && v > -1.0f && u < float(mask.width) && v < float(mask.height))) continue;
      const float fu = std::floor(u), fv = std::floor(v);
      const int iu = int(fu), iv = int(fv);
      const float wu = u - fu, wv = v - fv;
      const float top = float(at(iu, iv)) * (1 - wu) + float(at(iu + 1, iv)) * wu;
      const float bottom = float(at(iu, iv + 1)) * (1 - wu) + float(at(iu + 1, iv + 1)) * wu;
      uint32_t a = uint32_t(std::lround(top * (1 - wv) + bottom * wv));
      if (a == 0) continue;
      a = (std::min(a, 255u) * color.a + 127) / 255;
      if (a == 0) continue;
      out[col] = a >= 255 ? src : Blend(out[col], src, a);
    }
  }
}

void SpanRasterizer::FillTriangle(const PixelTarget& target, const Vertex& a, const Vertex& b, const Vertex& c) const {
  const Vertex* v[3] = {&a, &b, &c};
  Scan(target, v, 3);
}

void SpanRasterizer::FillPolygon(const PixelTarget& target, const Vertex* vertices, const int* ids, int count) const {
  if (count < 3) return;
  const Vertex* fixed[kMaxCorners];
  const Vertex** v = fixed;
  std::unique_ptr<const Vertex*[]> big;
  if (count > kMaxCorners) {
    big.reset(new const Vertex*[size_t(count)]);
    v = big.get();
  }
  for (int i = 0; i < count; ++i) v[i] = &vertices[ids[i]];
  // Convex means every turn goes the same way; otherwise the fan from the first corner.
  int sign = 0;
  bool convex = true;
  for (int i = 0, j = 1, k = 2 % count; i < count && convex; ++i) {
    float t = Cross(v[i]->position, v[j]->position, v[k]->position);
    j = k, k = k + 1 == count ? 0 : k + 1;
    if (std::fabs(t) < 1e-6f) continue;
    int s = t > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      convex = false;
  }
  if (convex) return Scan(target, v, count);
  for (int i = 1; i + 1 < count; ++i) FillTriangle(target, *v[0], *v[i], *v[i + 1]);
}

void SpanRasterizer::Scan(const PixelTarget& target, const Vertex* const* v, int n) const {
  int topIndex = 0, bottomIndex = 0;
  for (int i = 0; i < n; ++i) {
    const FloatPoint& p = v[i]->position;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (p.y < v[topIndex]->position.y) topIndex = i;
    if (p.y > v[bottomIndex]->position.y) bottomIndex = i;
  }
  // Twice the area, and the largest triangle of corners for the colour plane.
  float area = 0;
  for (int i = 1; i + 1 < n; ++i) area += Cross(v[0]->position, v[i]->position, v[i + 1]->position);
  if (!(std::fabs(area) > 1e-6f) || !std::isfinite(area)) return;

  int clipX0 = 0, clipY0 = 0, clipX1 = target.width, clipY1 = target.height;
  if (clip_) {
    clipX0 = std::max(clipX0, clip_->x);
    clipY0 = std::max(clipY0, clip_->y);
    clipX1 = std::min(clipX1, clip_->x + clip_->w);
    clipY1 = std::min(clipY1, clip_->y + clip_->h);
  }
  // Rows whose centre y + 0.5 lies in [top, bottom).
  int yStart = PixelEdge(v[topIndex]->position.y, clipY0, clipY1);
  int yEnd = PixelEdge(v[bottomIndex]->position.y, clipY0, clipY1);
  if (yStart >= yEnd) return;

  Channels ch{{target.rShift, target.gShift, target.bShift, target.aShift}};
  bool uniform = true;
  for (int i = 1; i < n && uniform; ++i) uniform = std::memcmp(&v[i]->color, &v[0]->color, sizeof(Color8)) == 0;

  Plane plane[4];
  if (!uniform) {
    int i1 = 1, i2 = 2;
    float best = std::fabs(Cross(v[0]->position, v[1]->position, v[2]->position));
    int stride = std::max(1, n / 8);  // enough candidates for the shapes drawn here
    for (int i = 1; i + 1 < n; i += stride)
      for (int j = i + 1; j < n; j += stride) {
        float t = std::fabs(Cross(v[0]->position, v[i]->position, v[j]->position));
        if (t > best) best = t, i1 = i, i2 = j;
      }
    const FloatPoint &q0 = v[0]->position, &q1 = v[i1]->position, &q2 = v[i2]->position;
    float det = Cross(q0, q1, q2);
    for (int k = 0; k < 4; ++k) {
      float c0 = Channel(v[0]->color, k), c1 = Channel(v[i1]->color, k), c2 = Channel(v[i2]->color, k);
      Plane& pl = plane[k];
      pl.dx = ((c1 - c0) * (q2.y - q0.y) - (c2 - c0) * (q1.y - q0.y)) / det;
      pl.dy = ((c2 - c0) * (q1.x - q0.x) - (c1 - c0) * (q2.x - q0.x)) / det;
      pl.c = c0 - pl.dx * q0.x - pl.dy * q0.y;
    }
  }
  const uint32_t ua = v[0]->color.a;
  const uint32_t solid = Pack(ch, v[0]->color.r, v[0]->color.g, v[0]->color.b);
  // Colour steps per pixel along a row, in 16.16 fixed point.
  int step[4] = {0, 0, 0, 0};
  long long steepest = 0;  // the largest step of any channel, to tell a span of one colour at once
  // A thin triangle's plane can be as steep as it likes; 256 levels a pixel already saturates, and
  // the clamp comes before the conversion so the float always fits the int.
  for (int k = 0; k < 4 && !uniform; ++k) {
    float fixed = plane[k].dx * 65536.0f;
    step[k] = std::isnan(fixed) ? 0 : int(std::clamp(fixed, -16777216.0f, 16777216.0f));
    steepest = std::max(steepest, std::llabs(step[k]));
  }

  // Both chains run down from the top corner; an edge shared by two polygons is computed from the
  // same two points in the same order in both, so both agree on every row.
  Chain a, b;
  a.Start(v, n, topIndex, 1, bottomIndex);
  b.Start(v, n, topIndex, -1, bottomIndex);

  for (int y = yStart; y < yEnd; ++y) {
    float yc = float(y) + 0.5f;
    float xa = a.X(yc), xb = b.X(yc);
    float left = std::min(xa, xb), right = std::max(xa, xb);
    int xs = PixelEdge(left, clipX0, clipX1);
    int xe = PixelEdge(right, clipX0, clipX1);
    if (xs >= xe) continue;
    uint32_t* row = target.Row(y);
    const int count = xe - xs;

    if (uniform) {
      if (ua == 255) {
        std::fill_n(row + xs, count, solid);
      } else if (ua > 0) {
        BlendRun(row + xs, count, solid, ua);
      }
      continue;
    }
    const float x0 = float(xs) + 0.5f;
    int start[4];
    for (int k = 0; k < 4; ++k) {
      float value = plane[k].At(x0, yc);
      start[k] = value > -1.0f && value < 256.0f ? int(value * 65536.0f) : value >= 256.0f ? 256 << 16 : -65536;
    }
    if (steepest * (count - 1) < 65536) {
      // Less than one step of colour across the span: one colour for all of it.
      uint32_t mid[4];
      for (int k = 0; k < 4; ++k)
        mid[k] =
            uint32_t(std::clamp<long long>(start[k] + (long long)step[k] * (count / 2) + 32768, 0, 255 << 16)) >> 16;
      uint32_t src = Pack(ch, mid[0], mid[1], mid[2]);
      if (mid[3] == 255)
        std::fill_n(row + xs, count, src);
      else if (mid[3] > 0)
        BlendRun(row + xs, count, src, mid[3]);
      continue;
    }
    bool inRange = true;
    for (int k = 0; k < 4; ++k) {
      long long end = (long long)start[k] + (long long)step[k] * (count - 1);
      if (start[k] < 0 || start[k] > (255 << 16) || end < 0 || end > (255 << 16)) inRange = false;
    }
    if (inRange) {
      int r = start[0] + 32768, g = start[1] + 32768, bl = start[2] + 32768, al = start[3] + 32768;
      for (int x = xs; x < xe; ++x) {
        uint32_t ca = uint32_t(al) >> 16;
        uint32_t src = Pack(ch, uint32_t(r) >> 16, uint32_t(g) >> 16, uint32_t(bl) >> 16);
        row[x] = ca >= 255 ? src : Blend(row[x], src, ca);
        r += step[0], g += step[1], bl += step[2], al += step[3];
      }
    } else {
      // Out of range somewhere along the span: wide sums, so a steep step cannot overflow them.
      long long r = start[0] + 32768, g = start[1] + 32768, bl = start[2] + 32768, al = start[3] + 32768;
      auto clamp8 = [](long long value) { return uint32_t(std::clamp<long long>(value, 0, 255 << 16)) >> 16; };
      for (int x = xs; x < xe; ++x) {
        uint32_t ca = clamp8(al);
        uint32_t src = Pack(ch, clamp8(r), clamp8(g), clamp8(bl));
        if (ca >= 255)
          row[x] = src;
        else if (ca > 0)
          row[x] = Blend(row[x], src, ca);
        r += step[0], g += step[1], bl += step[2], al += step[3];
      }
    }
  }
}

}  // namespace oneline
