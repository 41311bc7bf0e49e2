#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/draw/FontsIn.hpp"

namespace oneline {

// The fonts of the desktop, the headless runner and the level tool: DejaVu Sans from the system's
// font folder, rasterized by SDL_ttf with light hinting. The library starts with the first of these
// and stops with the last.
class TtfFonts final : public FontsIn {
 public:
  TtfFonts();
  ~TtfFonts() override;
  TtfFonts(const TtfFonts&) = delete;
  TtfFonts& operator=(const TtfFonts&) = delete;

  std::unique_ptr<FontFace> Open(bool bold, int pixelSize, std::string& error) override;
  std::filesystem::path FontPath(bool bold) const override;

 private:
  bool ready_ = false;
  std::string startError_;
};

}  // namespace oneline
