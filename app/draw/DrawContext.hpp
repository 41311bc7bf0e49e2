#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/draw/BandWorkers.hpp"
#include "app/draw/DrawTypes.hpp"
#include "app/draw/FrameChanges.hpp"
#include "app/draw/PixelsOut.hpp"
#include "app/draw/SpanRasterizer.hpp"
#include "engine/Color.hpp"
#include "engine/Math.hpp"

namespace oneline {

// The 8-bit colour of an engine colour, alpha scaled by `alpha`.
Color8 ToColor8(engine::Color c, float alpha = 1.0f);

// Where one frame is drawn: colour polygons and tinted text masks, in call order, filled by the span
// rasterizer into the frame `PixelsOut` hands over. Coordinates are the output's pixels, origin top
// left. Drawing calls are listed and run at Flush (or EndFrame), split into bands of rows over
// helper threads.
// Between BeginFrame and EndFrame the calls make up one frame: only the rows that can differ from
// the frame drawn before are drawn again (see FrameChanges); the rest of the picture is kept as it
// is, and the rows drawn go to PixelsOut::Drawn.
class DrawContext {
 public:
  // Big batches are split over `threads` helper threads (0: this thread only).
  explicit DrawContext(PixelsOut& out, int threads = DefaultThreads());
  static int DefaultThreads();
  ~DrawContext();
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  // The output's size as it stands.
  int width() const { return out_.Frame().width; }
  int height() const { return out_.Frame().height; }

  // The whole output, or the clip, in `color`: an opaque clear of everything is a fill like any
  // other; under a clip or translucent, the pixels are set to the colour as it is.
  void Clear(engine::Color color);
  void SetClip(std::optional<IntRect> clip);
  const std::optional<IntRect>& clip() const { return clip_; }

  // A polygon is convex, its corners given by vertex id in order.
  int AddVertex(engine::Vector2 position, Color8 color);
  void AddTriangle(int a, int b, int c);
  void AddPolygon(std::initializer_list<int> ids);
  void AddPolygon(const int* ids, int count);
  size_t pendingShapes() const { return shapes_.size(); }

  // A white-on-transparent coverage mask (rendered text) in `color`, stretched over `dst` and
  // turned by `angle` degrees clockwise about `centre` (relative to dst's corner). `content` names
  // the mask's pixels (0: unknown, so it always counts as changed). The mask must stay as it is
  // until the list is drawn.
  void DrawTinted(const CoverageMask& mask, const FloatRect& dst, Color8 color, double angle, FloatPoint centre,
                  uint64_t content = 0);
  // Draws everything listed so far (inside a frame: nothing until EndFrame).
  void Flush();

  // Shapes drawn once and added again as they were, for a picture whose inputs did not change.
  struct Recording {
    struct Part {
      int first = 0, count = 0;  // in corners
      int clip = -1;             // in clips; -1 none
      uint64_t signature = 0;
    };
    std::vector<Vertex> vertices;
    std::vector<int> corners;  // into vertices
    std::vector<Part> shapes;
    std::vector<IntRect> clips;
  };
  struct Position {
    size_t vertices = 0, shapes = 0, ops = 0;
  };
  Position Here() const { return {vertices_.size(), shapes_.size(), ops_.size()}; }
  // What was added since `from`, when it is shapes alone on vertices of their own (false otherwise:
  // text or pictures cannot be kept this way).
  bool Capture(const Position& from, Recording& out);
  void Replay(const Recording& recording);

  // The calls until EndFrame are one frame, drawn at EndFrame over the rows that changed.
  void BeginFrame();
  void EndFrame();
  // The picture in the target is not the last frame's any more: the next frame is drawn whole.
  void Invalidate() { changes_.Invalidate(); }
  // The rows the last frame drew (all of them for a whole frame; none when nothing changed).
  const std::vector<RowSpan>& lastRows() const { return lastRows_; }

 private:
  struct Shape {
    int first = 0, count = 0;  // in corners_
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    int top = 0, bottom = 0;  // rows it can touch
    bool opaque = false;
    uint64_t signature = 0;  // known ahead for shapes added again as they were
  };
  struct Op {
    // Mask: straight, at its own size; TurnedMask: turned or stretched; Clear: sets the pixels.
    enum class Kind { Shapes, Mask, TurnedMask, Clear } kind = Kind::Shapes;
    std::optional<IntRect> clip;
    size_t first = 0, last = 0;  // Shapes: shapes_[first, last)
    const CoverageMask* mask = nullptr;
    FloatRect dst{};
    Color8 color{};
    double angle = 0;
    FloatPoint centre{};
    uint64_t content = 0;
  };
  void Run(const std::vector<RowSpan>& rows);
  void Reset();
  void MarkFrame(bool& opaqueBase);
  void Measure(Shape& shape) const;
  uint64_t Signature(const Shape& shape, const std::optional<IntRect>& clip) const;
  static void OpRows(const Op& op, FrameChanges::Mark& m);
  bool Covers(const Shape& shape, const IntRect& area) const;
  struct Item {
    uint32_t op, shape;  // a shape of a Shapes step, or another step
  };
  void FillSegment(size_t begin, size_t end, const std::vector<RowSpan>& rows);
  void FillBand(const PixelTarget& target, RowSpan band) const;
  void FillOp(SpanRasterizer& raster, const PixelTarget& target, const Item& item) const;
  // The frame to draw into, asked of out_; a new one is drawn whole.
  PixelTarget Acquire();

  PixelsOut& out_;
  PixelTarget target_;
  int threads_;
  bool framing_ = false;
  std::optional<IntRect> clip_;
  std::vector<Vertex> vertices_;
  std::vector<int> corners_;  // vertex ids of every shape, one after another
  std::vector<Shape> shapes_;
  std::vector<Op> ops_;
  std::vector<Item> binItems_;              // the items reaching each bin of rows, bin after bin
  std::vector<size_t> binStart_, binFill_;  // where each bin's items start
  FrameChanges changes_;
  std::vector<RowSpan> lastRows_;
  std::unique_ptr<BandWorkers> workers_;
};

}  // namespace oneline
