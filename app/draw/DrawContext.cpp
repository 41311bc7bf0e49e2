// The drawing list, its frames and the fills into the output's frame.
#include "app/draw/DrawContext.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace oneline {

Color8 ToColor8(engine::Color c, float alpha) {
  auto byte = [](float v) { return v >= 1 ? uint8_t(255) : v > 0 ? uint8_t(v * 255.0f + 0.5f) : uint8_t(0); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

namespace {
// Below this many shapes or rows a frame is not worth waking the helpers for.
constexpr size_t kShapesPerBand = 48;
constexpr int kRowsForHelpers = 384;
// Rows drawn together: a band of a full-HD width stays in the cache while every item crosses it.
constexpr int kBinRows = 64;
constexpr int kMaxThreads = 3;

IntRect Intersect(const IntRect& a, const std::optional<IntRect>& b) {
  if (!b) return a;
  IntRect out{0, 0, 0, 0};
  if (!oneline::Intersect(a, *b, out)) return {0, 0, 0, 0};
  return out;
}

uint64_t Pack(float x, float y) {
  uint32_t a, b;
  std::memcpy(&a, &x, 4);
  std::memcpy(&b, &y, 4);
  return uint64_t(a) | uint64_t(b) << 32;
}

uint64_t Pack(Color8 c) { return uint64_t(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 | uint64_t(c.a) << 24; }

void AddClip(Hasher& h, const std::optional<IntRect>& clip) {
  if (!clip) {
    h.Add(~0ull);
    return;
  }
  h.Add(uint64_t(uint32_t(clip->x)) | uint64_t(uint32_t(clip->y)) << 32);
  h.Add(uint64_t(uint32_t(clip->w)) | uint64_t(uint32_t(clip->h)) << 32);
}

// Rows [top, bottom) a primitive spanning y in [minY, maxY] can touch, a row to spare each side
// (a NaN spans everything).
inline void Rows(float minY, float maxY, int& top, int& bottom) {
  top = !(minY > -2.0f) ? -2 : minY < 1e8f ? int(minY) - 2 : 100000000;
  bottom = !(maxY < 1e8f) ? 100000000 : maxY > -2.0f ? int(maxY) + 3 : -2;
}

void Clip(const std::optional<IntRect>& clip, int& top, int& bottom) {
  if (!clip) return;
  top = std::max(top, clip->y);
  bottom = std::min(bottom, clip->y + clip->h);
}

void Rows(float minY, float maxY, const std::optional<IntRect>& clip, FrameChanges::Mark& m) {
  Rows(minY, maxY, m.top, m.bottom);
  Clip(clip, m.top, m.bottom);
}
}  // namespace

int DrawContext::DefaultThreads() {
#if defined(__EMSCRIPTEN__)
  return 0;  // the browser build has no threads
#else
  // ONELINE_DRAW_THREADS overrides, for measuring (0: fill on the drawing thread only).
  if (const char* env = std::getenv("ONELINE_DRAW_THREADS")) {
    char* end = nullptr;
    long n = std::strtol(env, &end, 10);
    if (end != env && *end == 0) return int(std::clamp(n, 0L, 16L));
  }
  int cores = int(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, kMaxThreads);
#endif
}

DrawContext::DrawContext(PixelsOut& out, int threads) : out_(out), threads_(threads) {}

DrawContext::~DrawContext() = default;

PixelTarget DrawContext::Acquire() {
  PixelTarget t = out_.Frame();
  // Another buffer, or the same one at another size, holds nothing this context drew.
  if (t.pixels != target_.pixels || t.width != target_.width || t.height != target_.height || t.pitch != target_.pitch)
    changes_.Invalidate();
  target_ = t;
  if (threads_ > 0 && !workers_ && !t.empty()) workers_ = std::make_unique<BandWorkers>(threads_);
  return t;
}

void DrawContext::SetClip(std::optional<IntRect> clip) { clip_ = clip; }

void DrawContext::Clear(engine::Color color) {
  Color8 c = ToColor8(color);
  if (!clip_ && c.a == 255) {
    // An opaque rectangle over everything fills the same pixels, split over the helpers with the
    // rest of the list.
    float w = float(width()), h = float(height());
    AddPolygon({AddVertex({0, 0}, c), AddVertex({w, 0}, c), AddVertex({w, h}, c), AddVertex({0, h}, c)});
    return;
  }
  Op op;
  op.kind = Op::Kind::Clear;
  op.clip = clip_;
  op.color = c;
  ops_.push_back(op);
}

void DrawContext::DrawTinted(const CoverageMask& mask, const FloatRect& dst, Color8 color, double angle,
                             FloatPoint centre, uint64_t content) {
  if (mask.width <= 0 || mask.height <= 0) return;
  const bool straight = angle == 0 && int(dst.w) == mask.width && int(dst.h) == mask.height;
  Op op;
  op.kind = straight ? Op::Kind::Mask : Op::Kind::TurnedMask;
  op.clip = clip_;
  op.mask = &mask;
  op.dst = dst;
  op.color = color;
  op.angle = angle;
  op.centre = centre;
  op.content = content;
  ops_.push_back(op);
}

int DrawContext::AddVertex(engine::Vector2 p, Color8 color) {
  vertices_.push_back(Vertex{{p.x, p.y}, color});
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
      (clip_ && std::memcmp(&*ops_.back().clip, &*clip_, sizeof(IntRect)) != 0)) {
    Op op;
    op.kind = Op::Kind::Shapes;
    op.clip = clip_;
    op.first = shapes_.size() - 1;
    ops_.push_back(op);
  }
  ops_.back().last = shapes_.size();
}

bool DrawContext::Capture(const Position& from, Recording& out) {
  out = {};
  for (size_t i = from.ops; i < ops_.size(); ++i)
    if (ops_[i].kind != Op::Kind::Shapes) return false;
  const int base = int(from.vertices);
  out.vertices.assign(vertices_.begin() + ptrdiff_t(from.vertices), vertices_.end());
  // The step before `from` may have taken more of the shapes.
  for (size_t i = from.ops > 0 ? from.ops - 1 : 0; i < ops_.size(); ++i) {
    const Op& op = ops_[i];
    if (op.kind != Op::Kind::Shapes) continue;
    int clip = -1;
    if (op.clip) {
      clip = int(out.clips.size());
      out.clips.push_back(*op.clip);
    }
    for (size_t k = std::max(op.first, from.shapes); k < op.last; ++k) {
      Shape& s = shapes_[k];
      if (!s.signature) s.signature = Signature(s, op.clip);  // the frame's marks take it as well
      Recording::Part part{int(out.corners.size()), s.count, clip, s.signature};
      for (int c = 0; c < s.count; ++c) {
        int id = corners_[size_t(s.first + c)];
        if (id < base) return false;
        out.corners.push_back(id - base);
      }
      out.shapes.push_back(part);
    }
  }
  return true;
}

void DrawContext::Replay(const Recording& r) {
  const int base = int(vertices_.size());
  vertices_.insert(vertices_.end(), r.vertices.begin(), r.vertices.end());
  const std::optional<IntRect> saved = clip_;
  int ids[64];
  std::vector<int> many;
  for (const Recording::Part& part : r.shapes) {
    clip_ = part.clip < 0 ? std::nullopt : std::optional<IntRect>(r.clips[size_t(part.clip)]);
    int* out = ids;
    if (part.count > 64) {
      many.resize(size_t(part.count));
      out = many.data();
    }
    for (int c = 0; c < part.count; ++c) out[c] = r.corners[size_t(part.first + c)] + base;
    AddPolygon(out, part.count);
    shapes_.back().signature = part.signature;  // the same corners under the same clip
  }
  clip_ = saved;
}

void DrawContext::BeginFrame() {
  Flush();
  framing_ = true;
  Acquire();
}

void DrawContext::EndFrame() {
  framing_ = false;
  bool opaqueBase = false;
  MarkFrame(opaqueBase);
  lastRows_ = changes_.End(opaqueBase);
  if (!lastRows_.empty()) Run(lastRows_);
  Reset();
  out_.Drawn(lastRows_);
}

void DrawContext::Flush() {
  if (framing_) return;
  if (!ops_.empty()) {
    for (Shape& s : shapes_) Measure(s);
    Acquire();
    const std::vector<RowSpan> all{{0, target_.height}};
    Run(all);
    // Something was drawn outside a frame: the next frame cannot trust its kept rows.
    changes_.Invalidate();
    out_.Drawn(all);
  }
  Reset();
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
    const Vertex& v = vertices_[size_t(ids[k])];
    s.opaque = s.opaque && v.color.a == 255;
    s.minX = std::min(s.minX, v.position.x), s.maxX = std::max(s.maxX, v.position.x);
    s.minY = std::min(s.minY, v.position.y), s.maxY = std::max(s.maxY, v.position.y);
  }
  Rows(s.minY, s.maxY, s.top, s.bottom);
}

uint64_t DrawContext::Signature(const Shape& s, const std::optional<IntRect>& clip) const {
  Hasher hash(1);
  AddClip(hash, clip);
  hash.Add(uint64_t(s.count));
  const int* ids = &corners_[size_t(s.first)];
  for (int k = 0; k < s.count; ++k) {
    const Vertex& v = vertices_[size_t(ids[k])];
    hash.Add(Pack(v.position.x, v.position.y) ^ Pack(v.color) << 13);
    hash.Add(Pack(v.color));
  }
  return hash.Done();
}

// Every primitive's signature and rows, for the frame's changes.
void DrawContext::MarkFrame(bool& opaqueBase) {
  const int w = target_.width, h = target_.height;
  changes_.Begin(w, h);
  for (const Op& op : ops_) {
    FrameChanges::Mark m;
    switch (op.kind) {
      case Op::Kind::Shapes:
        for (size_t i = op.first; i < op.last; ++i) {
          Shape& s = shapes_[i];
          Measure(s);
          m.signature = s.signature ? s.signature : Signature(s, op.clip);
          m.rowExact = true;
          m.top = s.top, m.bottom = s.bottom;
          Clip(op.clip, m.top, m.bottom);
          changes_.Add(m);
        }
        break;
      case Op::Kind::Mask:
      case Op::Kind::TurnedMask: {
        Hasher hash(op.kind == Op::Kind::Mask ? 2 : 3);
        AddClip(hash, op.clip);
        hash.Add(op.content).Add(Pack(op.dst.x, op.dst.y)).Add(Pack(op.dst.w, op.dst.h)).Add(Pack(op.color));
        uint64_t angle;
        std::memcpy(&angle, &op.angle, 8);
        hash.Add(angle).Add(Pack(op.centre.x, op.centre.y));
        m.signature = op.content ? hash.Done() : changes_.UniqueSignature();
        m.rowExact = true;
        OpRows(op, m);
        changes_.Add(m);
        break;
      }
      case Op::Kind::Clear: {
        Hasher hash(4);
        AddClip(hash, op.clip);
        m.signature = hash.Add(Pack(op.color)).Done();
        m.rowExact = true;
        m.top = 0, m.bottom = h;
        Clip(op.clip, m.top, m.bottom);
        changes_.Add(m);
        break;
      }
    }
  }
  const IntRect all{0, 0, w, h};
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
bool DrawContext::Covers(const Shape& s, const IntRect& area) const {
  const float x0 = float(area.x), y0 = float(area.y), x1 = float(area.x + area.w), y1 = float(area.y + area.h);
  if (!s.opaque || s.minX > x0 || s.minY > y0 || s.maxX < x1 || s.maxY < y1) return false;
  const int* ids = &corners_[size_t(s.first)];
  // Convex, turning one way, with each corner of the area on the inner side of every edge.
  int sign = 0;
  const FloatPoint corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (int k = 0; k < s.count; ++k) {
    const FloatPoint& a = vertices_[size_t(ids[k])].position;
    const FloatPoint& b = vertices_[size_t(ids[(k + 1) % s.count])].position;
    float ex = b.x - a.x, ey = b.y - a.y;
    if (ex == 0 && ey == 0) continue;
    for (const FloatPoint& c : corners) {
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
  if (ops_.empty() || target_.empty()) return;
  FillSegment(0, ops_.size(), rows);
}

// Each bin of kBinRows rows lists the items that reach it, in list order; a band of rows inside
// one bin is drawn from its list alone, through every item while its rows stay in the cache.
void DrawContext::FillSegment(size_t begin, size_t end, const std::vector<RowSpan>& rows) {
  const PixelTarget* target = &target_;
  const int binCount = (target->height + kBinRows - 1) / kBinRows;
  binStart_.assign(size_t(binCount) + 1, 0);
  auto binsOf = [&](int top, int bottom, const std::optional<IntRect>& clip, int& first, int& last) {
    Clip(clip, top, bottom);
    first = std::max(0, top) / kBinRows;
    last = std::min(binCount * kBinRows, bottom) - 1;
    last = last < 0 ? -1 : std::min(binCount - 1, last / kBinRows);
  };
  // Counted first, then placed, so that every bin's items lie together in list order.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = begin; i < end; ++i) {
      const Op& op = ops_[i];
      auto place = [&](int top, int bottom, Item item) {
        int first, last;
        binsOf(top, bottom, op.clip, first, last);
        for (int b = first; b <= last; ++b) {
          if (pass == 0)
            ++binStart_[size_t(b) + 1];
          else
            binItems_[binFill_[size_t(b)]++] = item;
        }
      };
      if (op.kind == Op::Kind::Shapes) {
        for (size_t k = op.first; k < op.last; ++k)
          place(shapes_[k].top, shapes_[k].bottom, Item{uint32_t(i), uint32_t(k)});
      } else if (op.kind == Op::Kind::Mask) {
        int top, bottom;
        Rows(op.dst.y, op.dst.y + float(op.mask->height), top, bottom);
        place(top, bottom, Item{uint32_t(i), 0});
      } else if (op.kind == Op::Kind::TurnedMask) {
        FrameChanges::Mark m;
        OpRows(op, m);
        place(m.top, m.bottom, Item{uint32_t(i), 0});
      } else {
        place(0, target->height, Item{uint32_t(i), 0});
      }
    }
    if (pass == 0) {
      for (int b = 0; b < binCount; ++b) binStart_[size_t(b) + 1] += binStart_[size_t(b)];
      binItems_.resize(binStart_.back());
      binFill_.assign(binStart_.begin(), binStart_.end() - 1);
    }
  }
  // The rows to draw cut at the bins' edges.
  std::vector<RowSpan> bands;
  int total = 0;
  for (const RowSpan& r : rows)
    for (int y = std::max(0, r.top), bottom = std::min(target->height, r.bottom); y < bottom;) {
      int next = std::min(bottom, (y / kBinRows + 1) * kBinRows);
      bands.push_back({y, next});
      total += next - y;
      y = next;
    }
  // Helpers only for a frame that draws half its rows or more: waking them for a few rows costs
  // more processor time than it saves.
  if (workers_ && total >= std::max(kRowsForHelpers, target->height / 2) && binItems_.size() >= kShapesPerBand) {
    // The busiest bands first, so that no thread is left with a heavy one when the rest are done
    // (a frame's icons and buttons crowd a few bands at its top and bottom). Each band's pixels do
    // not depend on the order.
    auto items = [&](const RowSpan& band) {
      const size_t bin = size_t(band.top / kBinRows);
      return binStart_[bin + 1] - binStart_[bin];
    };
    std::stable_sort(bands.begin(), bands.end(),
                     [&](const RowSpan& a, const RowSpan& b) { return items(a) > items(b); });
    workers_->Run(int(bands.size()), [&](int k) { FillBand(*target, bands[size_t(k)]); });
  } else
    for (const RowSpan& band : bands) FillBand(*target, band);
}

// Rows of a band are written by one thread only, in list order, so a picture does not depend on
// the bands or threads it was drawn with.
void DrawContext::FillBand(const PixelTarget& target, RowSpan band) const {
  const IntRect rows{0, band.top, target.width, band.bottom - band.top};
  const size_t bin = size_t(band.top / kBinRows);
  const Item* first = binItems_.data() + binStart_[bin];
  const Item* last = binItems_.data() + binStart_[bin + 1];
  // The last shape that hides everything before it in the band.
  for (const Item* it = last; it-- > first;) {
    const Op& op = ops_[it->op];
    if (op.kind != Op::Kind::Shapes) continue;
    IntRect area = Intersect(rows, op.clip);
    if (std::memcmp(&area, &rows, sizeof rows) == 0 && Covers(shapes_[it->shape], rows)) {
      first = it;
      break;
    }
  }
  SpanRasterizer raster;
  const float top = float(band.top), bottom = float(band.bottom);
  uint32_t clipOf = UINT32_MAX;
  bool empty = false;
  for (const Item* it = first; it < last; ++it) {
    const Op& op = ops_[it->op];
    if (it->op != clipOf) {
      clipOf = it->op;
      IntRect area = Intersect(rows, op.clip);
      empty = area.w <= 0 || area.h <= 0;
      if (!empty) raster.SetClip(&area);
    }
    if (empty) continue;
    if (op.kind == Op::Kind::Shapes) {
      const Shape& shape = shapes_[it->shape];
      // Rows y .. y + 1 have their centres at y + 0.5.
      if (shape.maxY < top || shape.minY > bottom) continue;
    }
    FillOp(raster, target, *it);
  }
}

void DrawContext::FillOp(SpanRasterizer& raster, const PixelTarget& target, const Item& item) const {
  const Op& op = ops_[item.op];
  switch (op.kind) {
    case Op::Kind::Shapes: {
      const Shape& shape = shapes_[item.shape];
      raster.FillPolygon(target, vertices_.data(), &corners_[size_t(shape.first)], shape.count);
      break;
    }
    case Op::Kind::Mask:
      raster.FillMask(target, op.mask->coverage.data(), 1, op.mask->width, op.mask->width, op.mask->height,
                      int(std::lround(op.dst.x)), int(std::lround(op.dst.y)), op.color);
      break;
    case Op::Kind::TurnedMask:
      raster.FillTurnedMask(target, *op.mask, op.dst, op.angle, op.centre, op.color);
      break;
    case Op::Kind::Clear:
      raster.SetPixels(target, op.color);
      break;
  }
}

}  // namespace oneline
