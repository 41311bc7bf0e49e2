#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/draw/DrawTypes.hpp"
#include "engine/Expected.hpp"

namespace oneline {

// An 8-bit RGBA picture, rows top to bottom.
struct PngImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  Color8 At(int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// Writes the frame as an RGBA PNG (libpng), creating missing parent folders. On failure returns
// false with `error` naming the file.
bool SavePng(const PixelTarget& frame, const std::filesystem::path& path, std::string* error = nullptr);
engine::Expected<PngImage> LoadPng(const std::filesystem::path& path);

}  // namespace oneline
