#pragma once
#include <filesystem>
#include <optional>

#include "board/LevelFile.hpp"
#include "engine/Expected.hpp"
#include "flow/CatalogueFile.hpp"

// A file named on the command line: a catalogue (recognised by its top-level "levels" array) or a level.
struct ContentFile {
  std::filesystem::path path;
  std::optional<game::Catalogue> catalogue;
  std::optional<game::LevelFile> level;

  static engine::Expected<ContentFile> Load(const std::filesystem::path& path);
};
