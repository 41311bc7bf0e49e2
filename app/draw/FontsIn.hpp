#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/draw/DrawTypes.hpp"
#include "engine/Math.hpp"

namespace oneline {

enum class TextAlign { Left, Center, Right };

// One font face at one pixel size.
class FontFace {
 public:
  virtual ~FontFace() = default;
  // Width and height of one unwrapped line, in pixels.
  virtual engine::Vector2 Measure(const std::string& text) = 0;
  // The text as a coverage mask; `wrapWidth` > 0 wraps lines at that many pixels, each aligned per
  // `align`. False when it cannot be drawn.
  virtual bool Render(const std::string& text, int wrapWidth, TextAlign align, CoverageMask& out) = 0;
};

// Where the text's fonts come from: DejaVu Sans, regular and bold, opened at a pixel size.
class FontsIn {
 public:
  virtual ~FontsIn() = default;
  // Null with `error` saying why (the file, what failed) when the face cannot be opened.
  virtual std::unique_ptr<FontFace> Open(bool bold, int pixelSize, std::string& error) = 0;
  virtual std::filesystem::path FontPath(bool bold) const = 0;
};

}  // namespace oneline
