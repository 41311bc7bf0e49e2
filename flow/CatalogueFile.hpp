#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.hpp"
#include "engine/Expected.hpp"
#include "engine/Json.hpp"

namespace game {

// The level catalogue as shipped in levels/catalogue.json:
// {"levels": [{"level": "figures/envelope.json", "isHardLevel": false, "drawLineColor": gradient,
//              "lvlTime": 30}, ...]}, in authored order; "level" is relative to the catalogue's folder.

struct CatalogueEntry {
  std::filesystem::path levelFile;  // resolved against the catalogue's folder
  bool isHardLevel = false;
  engine::Gradient drawLineColor;
  float lvlTime = 25;
};

struct Catalogue {
  std::filesystem::path file;
  std::vector<CatalogueEntry> levels;
};

// A catalogue file is told from a level file by its top-level "levels" array.
bool IsCatalogueJson(const engine::Json& json);

engine::Expected<Catalogue> ParseCatalogue(const engine::Json& json, const std::filesystem::path& file);
engine::Expected<Catalogue> LoadCatalogue(const std::filesystem::path& path);

// More than 14 entries, and an ordinary (not hard) entry at position 14 or later, so that play beyond
// the end of the catalogue always has an ordinary level to pick. One message per broken rule.
std::vector<std::string> CheckCatalogueInvariant(const Catalogue& catalogue);

// Level paths written relative to the catalogue's folder.
engine::Json ToJson(const Catalogue& catalogue);

}  // namespace game
