// The catalogue reader: entries, their paths and the catalogue's rules.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Json.hpp"
#include "flow/CatalogueFile.hpp"

// Results are dropped because a run fails only by crashing or tripping a sanitizer. The shape test
// sees any valid JSON, while the invariant check and the writer need a parsed catalogue.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto json = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz/catalogue.json");
  if (!json) return 0;
  game::IsCatalogueJson(*json);
  auto catalogue = game::ParseCatalogue(*json, "fuzz/levels/catalogue.json");
  if (!catalogue) return 0;
  game::CheckCatalogueInvariant(*catalogue);
  game::ToJson(*catalogue).dump();
  return 0;
}
