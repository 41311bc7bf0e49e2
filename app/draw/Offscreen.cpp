/*
 * Owns a surface and the software renderer that draws into it, so an app frame can be rendered,
 * read back or saved as a PNG. The constructor stops at the first step that fails, leaving a
 * message and a null renderer, which is what ok() tests. Check ok() before scene() or context(),
 * as both dereference the scene made last.
 */
#include "app/draw/Offscreen.hpp"

#include <algorithm>
#include <cstring>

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
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    error_ = std::string("cannot make a picture surface: ") + SDL_GetError();
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
    return;
  }
  scene_ = std::make_unique<SceneRenderer>(renderer_, surface_);
}

Offscreen::~Offscreen() {
  // Released in reverse order of creation: the scene uses the renderer, and the renderer draws
  // into the surface. The null checks cover a constructor that stopped early.
  scene_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::Render(engine::App& app) {
  if (ok()) scene_->Render(app);
}

bool Offscreen::SavePng(const std::filesystem::path& path, std::string* error) const {
  if (!ok()) {
    if (error) *error = path.string() + ": " + error_;
    return false;
  }
  return oneline::SavePng(surface_, path, error);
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
  // Restored before saving, so a failed write still leaves the app with its own size.
  app.SetScreenSize(before);
  return shot.SavePng(path, error);
}

engine::Color Offscreen::PixelAt(engine::Vector2 screen) const {
  if (!surface_) return {};
  int x = std::clamp(int(screen.x), 0, surface_->w - 1);
  // Surface rows run downward: on a 100 pixel high surface, screen y 0 reads row 99. Points
  // outside are clamped to the nearest edge pixel.
  int y = std::clamp(surface_->h - 1 - int(screen.y), 0, surface_->h - 1);
  Uint32 v = 0;
  SDL_LockSurface(surface_);
  std::memcpy(&v,
              static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * surface_->format->BytesPerPixel,
              surface_->format->BytesPerPixel);
  SDL_UnlockSurface(surface_);
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace oneline
