// The headless runner's state writer: whatever bytes reach the log, a stored key or a name, the
// state is written whole and reads back, never an exception or an abort.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/App.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "scenes/GameState.hpp"
#include "tests/fuzz/FuzzScratch.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t cut = text.find('\n');
  std::string key = text.substr(0, cut), line = cut == std::string::npos ? "" : text.substr(cut + 1);
  const auto& folder = fuzzsupport::FreshInput("state");
  engine::Debug::Log(line);
  engine::Prefs::Use(std::make_unique<engine::MemoryPreferenceStore>());
  engine::Prefs::SetInt(key, 1);
  engine::App app;
  engine::Json state = oneline::CaptureState(app);
  state[key] = line;
  state["openedUrls"] = engine::Json::array({line});
  const auto file = folder / "state.json";
  auto written = engine::WriteJsonFile(file, state);
  if (!written) std::abort();
  if (!engine::ReadJsonFile(file)) std::abort();
  engine::Prefs::Use(nullptr);
  return 0;
}
