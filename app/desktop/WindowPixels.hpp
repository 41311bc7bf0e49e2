#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "app/draw/PixelsOut.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace oneline {

// The view of a 32-bit surface with 8-bit channels; empty for any other surface.
std::optional<PixelTarget> PixelsOfSurface(SDL_Surface* surface);

// A window's frames. With SDL's software renderer the frame is the window's own surface, whose
// changed rows go to the screen; with a GPU renderer it is a frame in memory whose changed rows
// update a streaming texture, copied whole to the window and presented.
class WindowPixels final : public PixelsOut {
 public:
  WindowPixels(SDL_Window* window, SDL_Renderer* renderer, bool software);
  ~WindowPixels() override;
  WindowPixels(const WindowPixels&) = delete;
  WindowPixels& operator=(const WindowPixels&) = delete;

  PixelTarget Frame() override;
  void Drawn(const std::vector<RowSpan>& rows) override;
  // Shows the last frame: the rows [top, bottom) given, or all of it when `whole` or none are given.
  void Present(const std::vector<std::pair<int, int>>& rows, bool whole);

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool software_;
  MemoryPixels memory_;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
};

}  // namespace oneline
