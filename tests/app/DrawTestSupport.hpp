#pragma once
// Shared helpers of the drawing tests: reading pixels back from a frame (or, for the tests that
// compare with SDL's own drawing, from an SDL surface).
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/draw/DrawContext.hpp"
#include "app/draw/DrawTypes.hpp"
#include "engine/Color.hpp"

namespace drawtest {
using oneline::Color8;

inline Color8 PixelAt(const oneline::PixelTarget& t, int x, int y) { return t.At(x, y); }

inline Color8 PixelAt(SDL_Surface* s, int x, int y) {
  Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
  Color8 c;
  SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

inline int Diff(Color8 a, Color8 b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

inline Color8 C8(engine::Color c) { return oneline::ToColor8(c); }

inline void Fill(SDL_Surface* s, Color8 c) { SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a)); }

inline void Fill(const oneline::PixelTarget& t, Color8 c) {
  const uint32_t v =
      uint32_t(c.r) << t.rShift | uint32_t(c.g) << t.gShift | uint32_t(c.b) << t.bShift | uint32_t(c.a) << t.aShift;
  for (int y = 0; y < t.height; ++y) std::fill_n(t.Row(y), t.width, v);
}

// Pictures a test writes for a person to look at land here.
inline std::filesystem::path OutputDir() {
  auto dir = std::filesystem::path(ONELINE_BINARY_DIR) / "draw-test";
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace drawtest
