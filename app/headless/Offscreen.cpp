/*
 * Owns an in-memory frame, its fonts and a scene renderer, and turns an app's screen or direct
 * drawing into a PNG. The renderer pointer doubles as the success flag: a size out of range leaves
 * it null and sets error_, so callers have to check ok() before using scene() or context(), which
 * dereference it.
 */
#include "app/headless/Offscreen.hpp"

#include <algorithm>

#include "app/desktop/TtfFonts.hpp"
#include "app/draw/Png.hpp"

namespace oneline {

namespace {
constexpr int kMaxSide = 8192;
}

Offscreen::Offscreen(int width, int height) : width_(width), height_(height) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    error_ = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1x1 to " +
             std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide);
    return;
  }
  pixels_.frame().Resize(width, height);
  fonts_ = std::make_unique<TtfFonts>();
  scene_ = std::make_unique<SceneRenderer>(pixels_, fonts_.get());
}

// The renderer was handed the pixels and the fonts, so it goes before them.
Offscreen::~Offscreen() { scene_.reset(); }

void Offscreen::Render(engine::App& app) {
  if (ok()) scene_->Render(app);
}

bool Offscreen::SavePng(const std::filesystem::path& path, std::string* error) const {
  if (!ok()) {
    if (error) *error = path.string() + ": " + error_;
    return false;
  }
  return oneline::SavePng(frame().target(), path, error);
}

bool RenderAppToPng(engine::App& app, int w, int h, const std::filesystem::path& path, std::string* error) {
  Offscreen shot(w, h);
  if (!shot.ok()) {
    if (error) *error = path.string() + ": " + shot.error();
    return false;
  }
  engine::Vector2 before = app.screenSize();
  app.SetScreenSize({float(w), float(h)});
  shot.Render(app);
  // Restored before the write, so a failed save leaves the app's size unchanged too.
  app.SetScreenSize(before);
  return shot.SavePng(path, error);
}

// Rows are flipped: in a picture 100 high, y = 0 reads row 99. Points outside are clamped to the
// nearest edge pixel.
engine::Color Offscreen::PixelAt(engine::Vector2 screen) const {
  if (!ok()) return {};
  const PixelTarget t = frame().target();
  int x = std::clamp(int(screen.x), 0, t.width - 1);
  int y = std::clamp(t.height - 1 - int(screen.y), 0, t.height - 1);
  Color8 c = t.At(x, y);
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace oneline
