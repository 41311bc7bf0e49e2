// The plain value types the drawing code (app/draw) passes around, for the browser build, where no
// SDL library exists: rectangles, colours, vertices and a CPU pixel buffer with its channel layout.
// Only data and one rectangle helper; everything that draws is ours (SpanRasterizer, WebDrawContext).
#pragma once
#include <algorithm>
#include <cstdint>

using Uint8 = uint8_t;
using Uint16 = uint16_t;
using Uint32 = uint32_t;
using Sint32 = int32_t;
using Uint64 = uint64_t;

enum SDL_bool { SDL_FALSE = 0, SDL_TRUE = 1 };

struct SDL_Color {
  Uint8 r, g, b, a;
};
struct SDL_Rect {
  int x, y, w, h;
};
struct SDL_FRect {
  float x, y, w, h;
};
struct SDL_FPoint {
  float x, y;
};
struct SDL_Vertex {
  SDL_FPoint position;
  SDL_Color color;
  SDL_FPoint tex_coord;
};

struct SDL_PixelFormat {
  Uint32 format = 0;
  Uint8 BitsPerPixel = 32, BytesPerPixel = 4;
  Uint32 Rmask = 0, Gmask = 0, Bmask = 0, Amask = 0;
  Uint8 Rshift = 0, Gshift = 0, Bshift = 0, Ashift = 0;
};

// A CPU picture: `pixels` rows `pitch` bytes apart, channels as `format` says.
struct SDL_Surface {
  Uint32 flags = 0;
  SDL_PixelFormat* format = nullptr;
  int w = 0, h = 0, pitch = 0;
  void* pixels = nullptr;
};

// Only ever passed around as null on the web: there is no renderer and no texture object.
struct SDL_Renderer;
struct SDL_Texture;

inline SDL_bool SDL_IntersectRect(const SDL_Rect* a, const SDL_Rect* b, SDL_Rect* out) {
  int x0 = std::max(a->x, b->x), y0 = std::max(a->y, b->y);
  int x1 = std::min(a->x + a->w, b->x + b->w), y1 = std::min(a->y + a->h, b->y + b->h);
  *out = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  return (x1 > x0 && y1 > y0) ? SDL_TRUE : SDL_FALSE;
}
