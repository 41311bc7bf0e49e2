/*
 * Writes an SDL surface to a PNG file and reads a PNG back as RGBA bytes, using libpng's
 * simplified API. Saving converts the pixels, encodes them fully in memory and only then touches
 * the target file, so an encoding error leaves an existing picture alone. Failures come back as
 * messages that start with a path.
 */
#include "app/draw/Png.hpp"

#include <png.h>

#include <cstring>
#include <memory>
#include <system_error>

#include "engine/FileIo.hpp"

namespace oneline {

namespace {
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}
}  // namespace

bool SavePng(SDL_Surface* surface, const std::filesystem::path& path, std::string* error) {
  if (!surface) return Fail(error, path.string() + ": no picture to write");
  // RGBA32 means R, G, B, A in byte order on any machine, which is the layout PNG_FORMAT_RGBA
  // expects. The smart pointer frees the copy on every return.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(
      SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
  if (!rgba) return Fail(error, path.string() + ": cannot convert the picture: " + SDL_GetError());
  // A bare file name has no parent, and there is no folder to create.
  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return Fail(error, path.parent_path().string() + ": cannot create the folder: " + ec.message());
  }
  png_image image;
  // libpng requires the struct to be zeroed and its version set before use.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(rgba->w);
  image.height = png_uint_32(rgba->h);
  image.format = PNG_FORMAT_RGBA;
  // Encoded in memory, then written through an exclusive temporary file: a planted link at the
  // name is replaced, never written through.
  bool locked = SDL_MUSTLOCK(rgba.get()) && SDL_LockSurface(rgba.get()) == 0;
  png_alloc_size_t size = 0;
  // A first encoding pass that only counts bytes; the macro takes `image` and `size` by name and
  // fills in `size`.
  int ok = png_image_write_get_memory_size(image, size, 0, rgba->pixels, rgba->pitch, nullptr);
  std::string bytes(ok ? size : 0, '\0');
  if (ok) ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba->pixels, rgba->pitch, nullptr);
  if (locked) SDL_UnlockSurface(rgba.get());
  if (!ok) {
    // The message is copied out before the image is released.
    std::string why = image.message[0] ? image.message : "encoding failed";
    png_image_free(&image);
    return Fail(error, path.string() + ": cannot write the PNG: " + why);
  }
  bytes.resize(size);
  auto written = engine::WriteFileAtomically(path, bytes);
  if (!written) return Fail(error, written.error());
  return true;
}

engine::Expected<PngImage> LoadPng(const std::filesystem::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.string().c_str()))
    return engine::Expected<PngImage>::Error(path.string() + ": cannot read the PNG: " + image.message);
  // Set between the two read calls, so libpng converts any colour type to RGBA. PNG_IMAGE_SIZE
  // depends on it: 10 x 5 pixels need 200 bytes.
  image.format = PNG_FORMAT_RGBA;
  PngImage out;
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, top row first.
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    std::string why = image.message;
    png_image_free(&image);
    return engine::Expected<PngImage>::Error(path.string() + ": cannot decode the PNG: " + why);
  }
  return out;
}

}  // namespace oneline
