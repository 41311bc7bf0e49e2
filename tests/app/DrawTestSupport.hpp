#pragma once
// Shared helpers of the drawing tests: reading pixels back from an offscreen picture.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/draw/DrawContext.hpp"
#include "engine/Color.hpp"

namespace drawtest {

inline SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
  Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
  SDL_Color c;
  SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

inline int Diff(SDL_Color a, SDL_Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

inline SDL_Color Sdl(engine::Color c) { return oneline::ToSdl(c); }

inline void Fill(SDL_Surface* s, SDL_Color c) { SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a)); }

// Pictures a test writes for a person to look at land here.
inline std::filesystem::path OutputDir() {
  auto dir = std::filesystem::path(ONELINE_BINARY_DIR) / "draw-test";
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace drawtest
