#pragma once
#include <filesystem>
#include <string>

#include "app/draw/DrawContext.hpp"
#include "app/draw/DrawTypes.hpp"
#include "board/LevelFile.hpp"
#include "engine/Math.hpp"

namespace oneline {

class TextCache;

// A level figure drawn without the game: its edges in the level line gradient, its corners as
// dots and, on request, the hint route dashed in the accent colour with an arrow at its start.
class LevelPicture {
 public:
  struct Options {
    bool hint = false;
    bool background = true;  // fill the area with the palette background first
    float margin = 0.08f;    // share of the area's smaller side left free around the figure
  };

  // Fits the figure into `area` (output pixels), keeping its proportions.
  static void Draw(DrawContext& ctx, const game::LevelFile& level, IntRect area, const Options& options);
  // Everything drawn, in world units (the hint route only when asked for).
  static engine::Rect Bounds(const game::LevelFile& level, bool hint);
  // Where a world point of the figure lands when drawn into `area`.
  static engine::Vector2 Place(const game::LevelFile& level, IntRect area, const Options& options,
                               engine::Vector2 world);
};

// One level picture as a PNG of w x h pixels; false with `error` naming the file on failure.
bool RenderLevelToPng(const game::LevelFile& level, int w, int h, bool hint, const std::filesystem::path& path,
                      std::string* error = nullptr);

}  // namespace oneline
