#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "app/draw/DrawContext.hpp"
#include "app/draw/DrawTypes.hpp"
#include "app/draw/FontsIn.hpp"
#include "app/draw/PixelsOut.hpp"
#include "app/draw/TextCache.hpp"
#include "app/draw/WorldView.hpp"
#include "engine/App.hpp"
#include "engine/Host.hpp"
#include "engine/Rendering.hpp"
#include "engine/ShapeOutline.hpp"
#include "engine/UI.hpp"

namespace oneline {

// Draws an app's frame into the frame `out` hands over: the main camera's background, the world's sprite
// and line renderers by sorting order then creation order, particles above them, then every
// canvas's graphics in the event system's drawing order. The app's debug lines go over the world,
// under the front canvases. Presenting is the caller's. Texts come from `fonts` (none drawn when
// null). Destroy this before `out` and `fonts`.
class SceneRenderer : public engine::RenderBackend {
 public:
  // `threads` helpers share big fills (see DrawContext).
  SceneRenderer(PixelsOut& out, FontsIn* fonts, int threads = DrawContext::DefaultThreads());
  ~SceneRenderer() override;

  void Render(engine::App& app) override;

  // The output rectangle the app's screen is drawn into (the rest is cleared to the letterbox
  // colour); by default the whole output.
  void SetViewport(std::optional<IntRect> viewport) { viewport_ = viewport; }
  // Only the rows of the output that changed since the last frame are drawn again; after anything
  // else drew into the output (or it lost its pixels), the next frame is drawn whole.
  void Invalidate() { ctx_->Invalidate(); }
  // As Invalidate, and every shape is built anew as well (nothing kept from the frames before).
  void ForgetKept() {
    Invalidate();
    kept_.clear();
  }
  // A portrait view as wide as `aspect` allows, centred in an output of w x h.
  static IntRect LetterboxViewport(int outputWidth, int outputHeight, float aspect);
  // The widest view the front ends show the portrait layout in (the host's); a wider output is letterboxed.
  static constexpr float kWidestAspect = engine::Host::kWidest;

  // The world-to-output mapping of the last frame's main camera (none when no camera drew).
  const std::optional<WorldView>& lastView() const { return lastView_; }
  DrawContext& context() { return *ctx_; }
  TextCache& text() { return *text_; }
  long long framesDrawn() const { return frames_; }

 private:
  struct Frame;
  void DrawBackground(engine::App& app, const Frame& f);
  void DrawWorld(engine::App& app, const Frame& f);
  void DrawLine(const engine::LineRenderer& line, const WorldView& view);
  void DrawSprite(const engine::SpriteRenderer& sprite, const WorldView& view);
  void DrawParticles(const engine::ParticleSystem& ps, const WorldView& view);
  void DrawShape(const engine::ShapeOutline& shape, const WorldView& view);
  void DrawDebugLines(const engine::App& app);
  void DrawUi(engine::App& app, const Frame& f, bool behindWorld);
  void DrawImage(const engine::Image& image, const engine::RectTransform& rt, const Frame& f);
  void PaintImage(const engine::Image& image, const FloatRect& r, engine::Vector2 centre, float angle, float fill,
                  float radius, engine::Vector2 size);
  void DrawText(const engine::Text& text, const engine::RectTransform& rt, const Frame& f);

  // Draws what `draw` adds, or adds again the shapes it added last frame under the same `key` (the
  // hash of everything the drawing reads); shapes kept this way go when a frame does not use them.
  void Kept(uint64_t key, const std::function<void()>& draw);
  struct KeptShapes {
    DrawContext::Recording shapes;
    long long frame = 0;
  };
  std::unordered_map<uint64_t, KeptShapes> kept_;

  std::unique_ptr<DrawContext> ctx_;
  std::unique_ptr<TextCache> text_;
  std::optional<IntRect> viewport_;
  std::optional<WorldView> lastView_;
  long long frames_ = 0;
};

}  // namespace oneline
