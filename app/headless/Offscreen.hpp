#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/draw/DrawTypes.hpp"
#include "app/draw/FontsIn.hpp"
#include "app/draw/PixelsOut.hpp"
#include "app/draw/SceneRenderer.hpp"
#include "engine/App.hpp"
#include "engine/Color.hpp"

namespace oneline {

// A W x H picture drawn into a frame in memory, with the desktop's fonts: no display needed.
class Offscreen {
 public:
  Offscreen(int width, int height);
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  bool ok() const { return scene_ != nullptr; }
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The picture's pixels (ARGB in 32-bit words).
  const RgbaFrame& frame() const { return pixels_.frame(); }
  PixelTarget target() const { return pixels_.frame().target(); }
  FontsIn* fonts() { return fonts_.get(); }
  SceneRenderer& scene() { return *scene_; }
  DrawContext& context() { return scene_->context(); }

  // Draws the app's frame as it stands, without stepping it. The app's screen should be W x H.
  void Render(engine::App& app);
  bool SavePng(const std::filesystem::path& path, std::string* error = nullptr) const;
  // The colour of one pixel, with the engine's screen convention: origin at the lower left.
  engine::Color PixelAt(engine::Vector2 screen) const;

 private:
  int width_, height_;
  MemoryPixels pixels_;
  std::unique_ptr<FontsIn> fonts_;
  std::unique_ptr<SceneRenderer> scene_;
  std::string error_;
};

// Draws the app as a w x h screen would show it and writes the PNG; the app's screen size is set
// for the picture and restored after. False with `error` naming the file or the size on failure.
bool RenderAppToPng(engine::App& app, int w, int h, const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace oneline
