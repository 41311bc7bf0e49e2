#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/draw/FontsIn.hpp"

namespace oneline {

// The page's fonts: DejaVu Sans packed with the page's data, rasterized by stb_truetype. The font
// files are read once, on the first face of each weight, and kept while this lives.
class StbFonts final : public FontsIn {
 public:
  StbFonts();
  ~StbFonts() override;
  StbFonts(const StbFonts&) = delete;
  StbFonts& operator=(const StbFonts&) = delete;

  std::unique_ptr<FontFace> Open(bool bold, int pixelSize, std::string& error) override;
  std::filesystem::path FontPath(bool bold) const override;

 private:
  const std::vector<unsigned char>* Bytes(bool bold);
  std::vector<unsigned char> files_[2];
  bool tried_[2] = {false, false};
};

}  // namespace oneline
