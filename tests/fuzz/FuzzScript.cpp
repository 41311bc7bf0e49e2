// The headless runner's script reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/headless/ScriptRunner.hpp"
#include "engine/Json.hpp"

// Bytes that fail to parse as JSON end the run early; whatever the parser accepts goes to
// ParseScript, whose result is dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto json = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz/script.json");
  if (!json) return 0;
  oneline::ParseScript(*json, "fuzz/script.json");
  return 0;
}
