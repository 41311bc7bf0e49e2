/*
 * Reads one JSON file and parses it as a catalogue or a level according to its content, so success
 * fills exactly one of the two optionals and an error is passed on.
 */
#include "ContentFile.hpp"

using namespace game;

engine::Expected<ContentFile> ContentFile::Load(const std::filesystem::path& path) {
  using Result = engine::Expected<ContentFile>;
  auto json = engine::ReadJsonFile(path);
  if (!json) return Result::Error(json.error());
  ContentFile file;
  file.path = path;
  if (IsCatalogueJson(*json)) {
    auto catalogue = ParseCatalogue(*json, path);
    if (!catalogue) return Result::Error(catalogue.error());
    file.catalogue = std::move(*catalogue);
  } else {
    auto level = ParseLevelFile(*json, path.string());
    if (!level) return Result::Error(level.error());
    file.level = std::move(*level);
  }
  return file;
}
