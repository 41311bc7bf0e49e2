// The drawing list, its frames and the direct fills; what goes through a renderer is the
// platform's (DrawContextSdl.cpp on the desktop, app/web/WebDrawContext.cpp in the browser).
#include "app/draw/DrawContext.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oneline {

SDL_Color ToSdl(engine::Color c, float alpha) {
  auto byte = [](float v) { return v >= 1 ? Uint8(255) : v > 0 ? Uint8(v * 255.0f + 0.5f) : Uint8(0); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

namespace {
// Below this many shapes a frame is not worth waking the helpers for.
constexpr size_t kShapesPerBand = 48;
// Bands thinner than this cost more in waking helpers than they share.
constexpr int kMinBandRows = 16;

SDL_Rect Intersect(const SDL_Rect& a, const std::optional<SDL_Rect>& b) {
  if (!b) return a;
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&a, &*b, &out)) return {0, 0, 0, 0};
  return out;
}

uint64_t Pack(float x, float y) {
  uint32_t a, b;
  std::memcpy(&a, &x, 4);
  std::memcpy(&b, &y, 4);
  return uint64_t(a) | uint64_t(b) << 32;
}

uint64_t Pack(SDL_Color c) { return uint64_t(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 | uint64_t(c.a) << 24; }

void AddClip(Hasher& h, const std::optional<SDL_Rect>& clip) {
  if (!clip) {
    h.Add(~0ull);
    return;
  }
  h.Add(uint64_t(uint32_t(clip->x)) | uint64_t(uint32_t(clip->y)) << 32);
  h.Add(uint64_t(uint32_t(clip->w)) | uint64_t(uint32_t(clip->h)) << 32);
}

// Rows [top, bottom) a primitive spanning y in [minY, maxY] can touch, inside its clip.
void Rows(float minY, float maxY, const std::optional<SDL_Rect>& clip, FrameChanges::Mark& m) {
  m.top = std::isfinite(minY) ? int(std::clamp(std::floor(minY) - 1, -1.0f, 1e8f)) : 0;
  m.bottom = std::isfinite(maxY) ? int(std::clamp(std::ceil(maxY) + 2, -1.0f, 1e8f)) : int(1e8f);
  if (clip) {
    m.top = std::max(m.top, clip->y);
    m.bottom = std::min(m.bottom, clip->y + clip->h);
  }
}
}  // namespace

DrawContext::~DrawContext() = default;

void DrawContext::SetClip(std::optional<SDL_Rect> clip) { clip_ = clip; }

int DrawContext::AddVertex(engine::Vector2 p, SDL_Color color) {
  vertices_.push_back(SDL_Vertex{{p.x, p.y}, color, {0, 0}});
  return int(vertices_.size()) - 1;
}

void DrawContext::AddTriangle(int a, int b, int c) { AddPolygon({a, b, c}); }

void DrawContext::AddPolygon(std::initializer_list<int> ids) { AddPolygon(ids.begin(), int(ids.size())); }

void DrawContext::AddPolygon(const int* ids, int count) {
  if (count < 3) return;
  Shape s;
  s.first = int(corners_.size());
  s.count = count;
  corners_.insert(corners_.end(), ids, ids + count);
  shapes_.push_back(s);
  // Consecutive polygons under one clip are one step of the list.
  if (ops_.empty() || ops_.back().kind != Op::Kind::Shapes || ops_.back().clip.has_value() != clip_.has_value() ||
      (clip_ && std::memcmp(&*ops_.back().clip, &*clip_, sizeof(SDL_Rect)) != 0)) {
    Op op;
    op.kind = Op::Kind::Shapes;
    op.clip = clip_;
    op.first = shapes_.size() - 1;
    ops_.push_back(op);
  }
  ops_.back().last = shapes_.size();
}

void DrawContext::BeginFrame() {
  Flush();
  framing_ = true;
}

void DrawContext::EndFrame() {
  framing_ = false;
  if (!direct_) {
    Run({{0, height()}});
    lastRows_ = {{0, height()}};
    Reset();
    return;
  }
  bool opaqueBase = false;
  MarkFrame(opaqueBase);
  lastRows_ = changes_.End(opaqueBase);
  if (!lastRows_.empty()) Run(lastRows_);
  Reset();
}

void DrawContext::Flush() {
  if (framing_) return;
  if (!ops_.empty()) {
    for (Shape& s : shapes_) Measure(s);
    Run({{0, height()}});
    // Something was drawn outside a frame: the next frame cannot trust its kept rows.
    changes_.Invalidate();
  }
  Reset();
  FlushRenderer();
}

void DrawContext::Reset() {
  vertices_.clear();
  corners_.clear();
  shapes_.clear();
  ops_.clear();
}

void DrawContext::Measure(Shape& s) const {
  const int* ids = &corners_[size_t(s.first)];
  s.minX = s.minY = 1e30f;
  s.maxX = s.maxY = -1e30f;
  s.opaque = true;
  for (int k = 0; k < s.count; ++k) {
    const SDL_Vertex& v = vertices_[size_t(ids[k])];
    s.opaque = s.opaque && v.color.a == 255;
    s.minX = std::min(s.minX, v.position.x), s.maxX = std::max(s.maxX, v.position.x);
    s.minY = std::min(s.minY, v.position.y), s.maxY = std::max(s.maxY, v.position.y);
  }
}

// Every primitive's signature and rows, for the frame's changes.
void DrawContext::MarkFrame(bool& opaqueBase) {
  const int w = width(), h = height();
  changes_.Begin(w, h);
  for (const Op& op : ops_) {
    FrameChanges::Mark m;
    switch (op.kind) {
      case Op::Kind::Shapes:
        for (size_t i = op.first; i < op.last; ++i) {
          Shape& s = shapes_[i];
          Measure(s);
          Hasher hash(1);
          AddClip(hash, op.clip);
          hash.Add(uint64_t(s.count));
          const int* ids = &corners_[size_t(s.first)];
          for (int k = 0; k < s.count; ++k) {
            const SDL_Vertex& v = vertices_[size_t(ids[k])];
            hash.Add(Pack(v.position.x, v.position.y) ^ Pack(v.color) << 13);
            hash.Add(Pack(v.color));
          }
          m.signature = hash.Done();
          m.rowExact = true;
          Rows(s.minY, s.maxY, op.clip, m);
          changes_.Add(m);
        }
        break;
      case Op::Kind::Mask:
      case Op::Kind::Texture: {
        Hasher hash(op.kind == Op::Kind::Mask ? 2 : 3);
        AddClip(hash, op.clip);
        hash.Add(op.content).Add(Pack(op.dst.x, op.dst.y)).Add(Pack(op.dst.w, op.dst.h)).Add(Pack(op.color));
        uint64_t angle;
        std::memcpy(&angle, &op.angle, 8);
        hash.Add(angle).Add(Pack(op.centre.x, op.centre.y)).Add(op.tinted);
        m.signature = op.content ? hash.Done() : changes_.UniqueSignature();
        m.rowExact = op.kind == Op::Kind::Mask;
        OpRows(op, m);
        changes_.Add(m);
        break;
      }
      case Op::Kind::Clear:
        m.signature = Hasher(4).Add(Pack(op.color)).Done();
        m.rowExact = false;
        m.top = 0, m.bottom = h;
        changes_.Add(m);
        break;
    }
  }
  const SDL_Rect all{0, 0, w, h};
  opaqueBase = !ops_.empty() && ops_[0].kind == Op::Kind::Shapes && !ops_[0].clip && Covers(shapes_[0], all);
}

// Rows a picture can touch; one turned about dst + centre stays within its farthest corner's reach.
void DrawContext::OpRows(const Op& op, FrameChanges::Mark& m) {
  float top = op.dst.y, bottom = op.dst.y + op.dst.h;
  if (op.angle != 0) {
    float cx = op.dst.x + op.centre.x, cy = op.dst.y + op.centre.y, reach = 0;
    for (float x : {op.dst.x, op.dst.x + op.dst.w})
      for (float y : {op.dst.y, op.dst.y + op.dst.h}) reach = std::max(reach, std::hypot(x - cx, y - cy));
    top = cy - reach, bottom = cy + reach;
  }
  Rows(top - 1, bottom + 1, op.clip, m);
}

// An opaque convex shape over all of `area` writes every pixel there, so nothing before it shows.
bool DrawContext::Covers(const Shape& s, const SDL_Rect& area) const {
  const float x0 = float(area.x), y0 = float(area.y), x1 = float(area.x + area.w), y1 = float(area.y + area.h);
  if (!s.opaque || s.minX > x0 || s.minY > y0 || s.maxX < x1 || s.maxY < y1) return false;
  const int* ids = &corners_[size_t(s.first)];
  // Convex, turning one way, with each corner of the area on the inner side of every edge.
  int sign = 0;
  const SDL_FPoint corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (int k = 0; k < s.count; ++k) {
    const SDL_FPoint& a = vertices_[size_t(ids[k])].position;
    const SDL_FPoint& b = vertices_[size_t(ids[(k + 1) % s.count])].position;
    float ex = b.x - a.x, ey = b.y - a.y;
    if (ex == 0 && ey == 0) continue;
    for (const SDL_FPoint& c : corners) {
      float cross = ex * (c.y - a.y) - ey * (c.x - a.x);
      if (cross == 0) continue;
      int side = cross > 0 ? 1 : -1;
      if (sign == 0) sign = side;
      if (side != sign) return false;
    }
  }
  return sign != 0;
}

void DrawContext::Run(const std::vector<RowSpan>& rows) {
  if (ops_.empty()) return;
  if (!direct_) return RunThroughRenderer();
  size_t begin = 0;
  for (size_t i = 0; i <= ops_.size(); ++i) {
    bool rendererOnly = i < ops_.size() && RendererOnly(ops_[i]);
    if (i < ops_.size() && !rendererOnly) continue;
    if (begin < i) FillSegment(begin, i, rows);
    if (rendererOnly) {
      // Drawn whole inside the one band of rows that holds it when any of its rows is drawn (the
      // changes took all of its rows then), clipped to that band so that it cannot reach kept rows.
      const Op& op = ops_[i];
      FrameChanges::Mark m;
      m.top = 0, m.bottom = height();
      if (op.kind != Op::Kind::Clear) OpRows(op, m);
      for (const RowSpan& r : rows)
        if (r.top < m.bottom && m.top < r.bottom) {
          DrawThroughRenderer(op, SDL_Rect{0, r.top, width(), r.bottom - r.top});
          break;
        }
    }
    begin = i + 1;
  }
  FlushRenderer();
}

void DrawContext::FillSegment(size_t begin, size_t end, const std::vector<RowSpan>& rows) {
  FlushRenderer();
  std::optional<PixelTarget> target = LockTarget();
  if (!target) return UnlockTarget();
  size_t shapes = 0;
  int total = 0;
  for (size_t i = begin; i < end; ++i)
    if (ops_[i].kind == Op::Kind::Shapes) shapes += ops_[i].last - ops_[i].first;
  std::vector<RowSpan> bands;
  for (const RowSpan& r : rows) {
    RowSpan c{std::max(0, r.top), std::min(target->height, r.bottom)};
    if (c.top < c.bottom) bands.push_back(c), total += c.bottom - c.top;
  }
  if (workers_ && shapes >= kShapesPerBand && total >= 2 * kMinBandRows) {
    // Bands of about equal height over all the rows to draw, a few per thread so that a busy one
    // does not hold up the rest.
    int want = (workers_->threads() + 1) * 2;
    int height = std::max(kMinBandRows, (total + want - 1) / want);
    std::vector<RowSpan> pieces;
    for (const RowSpan& r : bands)
      for (int y = r.top; y < r.bottom; y += height) pieces.push_back({y, std::min(r.bottom, y + height)});
    bands.swap(pieces);
  }
  if (bands.size() > 1 && workers_) {
    workers_->Run(int(bands.size()), [&](int k) { FillBand(*target, bands[size_t(k)], begin, end); });
  } else {
    for (const RowSpan& band : bands) FillBand(*target, band, begin, end);
  }
  UnlockTarget();
}

// Rows of a band are written by one thread only, in list order, so a picture does not depend on
// the bands or threads it was drawn with.
void DrawContext::FillBand(const PixelTarget& target, RowSpan band, size_t begin, size_t end) const {
  const SDL_Rect rows{0, band.top, target.width, band.bottom - band.top};
  // The last shape that hides everything before it in the band.
  size_t startOp = begin, startShape = ops_[begin].first;
  for (size_t i = end; i-- > begin;) {
    const Op& op = ops_[i];
    if (op.kind != Op::Kind::Shapes) continue;
    SDL_Rect area = Intersect(rows, op.clip);
    if (std::memcmp(&area, &rows, sizeof rows) != 0) continue;
    size_t found = op.last;
    for (size_t s = op.last; s-- > op.first;)
      if (Covers(shapes_[s], rows)) {
        found = s;
        break;
      }
    if (found != op.last) {
      startOp = i, startShape = found;
      break;
    }
  }
  SpanRasterizer raster;
  const float top = float(band.top), bottom = float(band.bottom);
  for (size_t i = startOp; i < end; ++i) {
    const Op& op = ops_[i];
    SDL_Rect area = Intersect(rows, op.clip);
    if (area.w <= 0 || area.h <= 0) continue;
    raster.SetClip(&area);
    if (op.kind == Op::Kind::Shapes) {
      for (size_t s = i == startOp ? startShape : op.first; s < op.last; ++s) {
        const Shape& shape = shapes_[s];
        // Rows y .. y + 1 have their centres at y + 0.5.
        if (shape.maxY < top || shape.minY > bottom) continue;
        raster.FillPolygon(target, vertices_.data(), &corners_[size_t(shape.first)], shape.count);
      }
    } else if (op.kind == Op::Kind::Mask) {
      const uint8_t* alpha = static_cast<const uint8_t*>(op.mask->pixels) + op.mask->format->Ashift / 8;
      raster.FillMask(target, alpha, 4, op.mask->pitch, op.mask->w, op.mask->h, int(std::lround(op.dst.x)),
                      int(std::lround(op.dst.y)), op.color);
    }
  }
}

}  // namespace oneline
