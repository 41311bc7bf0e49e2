/*
 * Writes a drawn frame to a PNG file and reads PNG files back, using libpng's simplified API.
 * Saving copies the pixels into packed RGBA, encodes them fully in memory and only then touches
 * the target file, so an encoding failure leaves an existing picture as it was. Loading asks
 * libpng for the same layout. Failures are reported as text naming the path or passed on from the
 * file writer.
 */
#include "app/draw/Png.hpp"

#include <png.h>

#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/FileIo.hpp"

namespace oneline {

namespace {
// Always returns false, so a caller can report and leave in one statement; a null `error` drops
// the message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}
}  // namespace

bool SavePng(const PixelTarget& frame, const std::filesystem::path& path, std::string* error) {
  if (frame.empty()) return Fail(error, path.string() + ": no picture to write");
  std::vector<uint8_t> rgba(size_t(frame.width) * size_t(frame.height) * 4);
  for (int y = 0; y < frame.height; ++y) {
    uint8_t* out = rgba.data() + size_t(y) * size_t(frame.width) * 4;
    for (int x = 0; x < frame.width; ++x, out += 4) {
      Color8 c = frame.At(x, y);
      out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
    }
  }
  // A bare file name has no parent path and needs no folder.
  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return Fail(error, path.parent_path().string() + ": cannot create the folder: " + ec.message());
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(frame.width);
  image.height = png_uint_32(frame.height);
  image.format = PNG_FORMAT_RGBA;
  // Encoded in memory, then written through an exclusive temporary file: a planted link at the
  // name is replaced, never written through.
  png_alloc_size_t size = 0;
  const png_int_32 stride = png_int_32(frame.width) * 4;
  // The first call only measures, the second fills the buffer; both need the same pixels, stride
  // and flags.
  int ok = png_image_write_get_memory_size(image, size, 0, rgba.data(), stride, nullptr);
  std::string bytes(ok ? size : 0, '\0');
  if (ok) ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), stride, nullptr);
  if (!ok) {
    std::string why = image.message[0] ? image.message : "encoding failed";
    png_image_free(&image);
    return Fail(error, path.string() + ": cannot write the PNG: " + why);
  }
  // The second call sets size to the bytes really written, so the buffer is trimmed to match.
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
  // The format must be set between the two read calls: it makes libpng convert to RGBA and also
  // decides PNG_IMAGE_SIZE. A 3 x 2 picture takes 24 bytes.
  image.format = PNG_FORMAT_RGBA;
  PngImage out;
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  // A stride of 0 means tightly packed rows, the layout PngImage::At relies on.
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    std::string why = image.message;
    png_image_free(&image);
    return engine::Expected<PngImage>::Error(path.string() + ": cannot decode the PNG: " + why);
  }
  return out;
}

}  // namespace oneline
