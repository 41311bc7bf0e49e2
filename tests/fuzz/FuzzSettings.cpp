// The settings reader, including the addresses it accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Json.hpp"
#include "scenes/Settings.hpp"

// ParseSettings sees only input that already parsed as JSON; its result is dropped, so a run shows
// crashes, not wrong values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto json = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz/settings.json");
  if (!json) return 0;
  oneline::ParseSettings(*json, "fuzz/settings.json");
  return 0;
}
