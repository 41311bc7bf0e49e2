#pragma once
#include <SDL.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/draw/BandWorkers.hpp"
#include "app/draw/FrameChanges.hpp"
#include "app/draw/SpanRasterizer.hpp"
#include "engine/Color.hpp"
#include "engine/Math.hpp"

namespace oneline {

// SDL's 8-bit colour of an engine colour, alpha scaled by `alpha`.
SDL_Color ToSdl(engine::Color c, float alpha = 1.0f);

// Where one frame is drawn: an SDL renderer, with colour polygons and pictures drawn in call order.
// Coordinates are the renderer's output pixels, origin top left. Drawing calls are listed and run
// at Flush (or EndFrame).
// With `directTarget`, the surface a software renderer draws into, polygons and rendered text are
// filled straight into it (see SpanRasterizer), split into bands of rows over helper threads; what
// only the renderer can draw (a turned picture) goes through it in its place in the order.
// Between BeginFrame and EndFrame the calls make up one frame: into a direct target, only the rows
// that can differ from the frame drawn before are drawn again (see FrameChanges); the rest of the
// picture is kept as it is.
class DrawContext {
 public:
  // Direct fills of big batches are split over `threads` helper threads (0: this thread only).
  explicit DrawContext(SDL_Renderer* renderer, SDL_Surface* directTarget = nullptr, int threads = DefaultThreads());
  static int DefaultThreads();
  ~DrawContext();
  DrawContext(const DrawContext&) = delete;
  DrawContext& operator=(const DrawContext&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  bool direct() const { return direct_; }
  // A window's surface changes when the window is resized: the new one, between frames.
  void SetDirectTarget(SDL_Surface* directTarget);
  int width() const;
  int height() const;

  void Clear(engine::Color color);
  void SetClip(std::optional<SDL_Rect> clip);
  const std::optional<SDL_Rect>& clip() const { return clip_; }

  // A polygon is convex, its corners given by vertex id in order; SDL draws it as a fan of triangles.
  int AddVertex(engine::Vector2 position, SDL_Color color);
  void AddTriangle(int a, int b, int c);
  void AddPolygon(std::initializer_list<int> ids);
  void AddPolygon(const int* ids, int count);
  size_t pendingShapes() const { return shapes_.size(); }

  // `angle` in degrees clockwise about `centre` (relative to dst), as SDL_RenderCopyEx. `content`
  // names the picture's pixels (0: unknown, so it always counts as changed).
  void DrawTexture(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_FPoint centre, uint64_t content = 0);
  // A white-on-transparent picture (rendered text) in `color`. `mask` is its 32-bit surface: into a
  // direct target an unturned one is blended straight from it, which is much faster than SDL's
  // colour-modulated copy; otherwise the texture goes through the renderer.
  void DrawTinted(SDL_Texture* texture, SDL_Surface* mask, const SDL_FRect& dst, SDL_Color color, double angle,
                  SDL_FPoint centre, uint64_t content = 0);
  // Draws everything listed so far (inside a frame: nothing until EndFrame).
  void Flush();

  // Shapes drawn once and added again as they were, for a picture whose inputs did not change.
  struct Recording {
    struct Part {
      int first = 0, count = 0;  // in corners
      int clip = -1;             // in clips; -1 none
      uint64_t signature = 0;
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> corners;  // into vertices
    std::vector<Part> shapes;
    std::vector<SDL_Rect> clips;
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
    enum class Kind { Shapes, Mask, Texture, Clear } kind = Kind::Shapes;
    std::optional<SDL_Rect> clip;
    size_t first = 0, last = 0;  // Shapes: shapes_[first, last)
    SDL_Texture* texture = nullptr;
    SDL_Surface* mask = nullptr;
    SDL_FRect dst{};
    SDL_Color color{};
    double angle = 0;
    SDL_FPoint centre{};
    bool tinted = false;
    uint64_t content = 0;
  };
  void AddPicture(Op::Kind kind, SDL_Texture* texture, SDL_Surface* mask, const SDL_FRect& dst,
                  std::optional<SDL_Color> tint, double angle, SDL_FPoint centre, uint64_t content);
  bool RendererOnly(const Op& op) const { return op.kind == Op::Kind::Texture || op.kind == Op::Kind::Clear; }
  void Run(const std::vector<RowSpan>& rows);
  void Reset();
  void MarkFrame(bool& opaqueBase);
  void Measure(Shape& shape) const;
  uint64_t Signature(const Shape& shape, const std::optional<SDL_Rect>& clip) const;
  static void OpRows(const Op& op, FrameChanges::Mark& m);
  bool Covers(const Shape& shape, const SDL_Rect& area) const;
  void FillSegment(size_t begin, size_t end, const std::vector<RowSpan>& rows);
  void FillBand(const PixelTarget& target, RowSpan band) const;
  // What the platform draws itself: the renderer's own drawing, and the target's pixels.
  void RunThroughRenderer();
  void DrawThroughRenderer(const Op& op, const SDL_Rect& rows);
  void FlushRenderer();
  std::optional<PixelTarget> LockTarget();
  void UnlockTarget();

  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  int threads_;
  bool direct_ = false;
  bool rendererDirty_ = false;  // the renderer holds queued commands not yet drawn
  bool framing_ = false;
  bool locked_ = false;
  std::optional<SDL_Rect> clip_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> corners_;  // vertex ids of every shape, one after another
  std::vector<Shape> shapes_;
  std::vector<Op> ops_;
  std::vector<int> indices_;  // the fans, for SDL
  struct Item {
    uint32_t op, shape;  // a shape of a Shapes step, or a Mask step
  };
  std::vector<Item> binItems_;              // the items reaching each bin of rows, bin after bin
  std::vector<size_t> binStart_, binFill_;  // where each bin's items start
  FrameChanges changes_;
  std::vector<RowSpan> lastRows_;
  std::unique_ptr<BandWorkers> workers_;
};

}  // namespace oneline
