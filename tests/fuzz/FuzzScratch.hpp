#pragma once
// What the fuzz targets that write files share: a private scratch folder made once per process,
// emptied before each input, and a quiet log cleared before each input.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/Log.hpp"

namespace fuzzsupport {

inline std::filesystem::path MakeFolder(const std::string& prefix) {
  std::string pattern = "/tmp/oneline-fuzz-" + prefix + "-XXXXXX";
  const char* made = ::mkdtemp(pattern.data());
  if (!made) std::abort();
  return std::filesystem::path(made);
}

// The folder, emptied, with the log quiet and its record cleared: each input starts alike.
inline const std::filesystem::path& FreshInput(const std::string& prefix) {
  static const std::filesystem::path folder = MakeFolder(prefix);
  static const bool quiet = (engine::Debug::SetQuiet(true), true);
  (void)quiet;
  engine::Debug::ClearRecord();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(entry, ec);
  return folder;
}

// The input's bytes as the file `name` of a fresh folder.
inline std::filesystem::path InputAsFile(const std::string& prefix, const std::string& name, const uint8_t* data,
                                         size_t size) {
  const auto file = FreshInput(prefix) / name;
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  return file;
}

}  // namespace fuzzsupport
