// A level played in the game: the input is a level file. One the game accepts is written as every
// entry of a catalogue, the real game starts on it, and its hint route (or Euler route) is traced as
// a stroke, followed by a few touches placed from the input's bytes.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/headless/ScriptRunner.hpp"
#include "app/platform/DesktopServices.hpp"
#include "app/platform/RecordingPlatform.hpp"
#include "board/LevelGraph.hpp"
#include "engine/App.hpp"
#include "engine/Application.hpp"
#include "engine/Host.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "scenes/Game.hpp"
#include "sdk/EventLog.hpp"

namespace fs = std::filesystem;

namespace {

// The services the front ends install.
oneline::platform::DesktopServices desktopServices;

const fs::path& Folder() {
  static const fs::path folder = [] {
    char pattern[] = "/tmp/oneline-fuzz-play-XXXXXX";
    fs::path made = mkdtemp(pattern);
    engine::Json levels = engine::Json::array();
    for (int i = 0; i < 15; ++i) levels.push_back({{"level", "level.json"}});
    std::ofstream(made / "catalogue.json") << engine::Json{{"levels", levels}}.dump();
    return made;
  }();
  return folder;
}

engine::Json Stroke(const std::vector<engine::Vector2>& points) {
  engine::Json stroke = engine::Json::array();
  for (auto p : points) stroke.push_back({p.x, p.y});
  return {{"stroke", stroke}, {"spacing", 0.25}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Debug::SetQuiet(true);
  engine::Debug::ClearRecord();
  static oneline::platform::RecordingPlatform recorder;  // presses never start a browser
  engine::Application::SetPlatform(&recorder);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto json = engine::ParseJson(text, "level.json");
  if (!json) return 0;
  auto level = game::ParseLevelFile(*json, "level.json");
  if (!level) return 0;
  const fs::path& folder = Folder();
  std::ofstream(folder / "level.json", std::ios::trunc) << text;

  engine::App app;
  oneline::GameConfig config;
  config.sourceDir = ONELINE_SOURCE_DIR;
  config.dataDir = folder / "data";
  config.catalogue = folder / "catalogue.json";
  config.seed = 1;
  config.consentAcceptAll = true;
  config.memoryMb = 4096;
  sdk::EventLog::Close();
  std::error_code ec;
  fs::remove(config.dataDir / sdk::EventLog::kFileName, ec);
  auto game = oneline::Game::Create(app, config);
  if (!game) return 0;  // refused at start, as the player would see it
  // Every input starts from the same fresh progress, so a crash replays from its input alone.
  engine::Prefs::DeleteAll();
  engine::Prefs::SetInt("FirstTimeTutorial", 1);
  app.SetScreenSize({540, 960});
  (*game)->Start(1);

  engine::Json script = engine::Json::array({{{"frames", 2}}});
  if (auto route = game::LevelGraph::FindEulerRoute(*level); route && route->points.size() <= 2000)
    script.push_back(Stroke(route->points));
  for (size_t i = 0; i + 4 <= size && i < 64; i += 4)
    script.push_back({{"touch", i % 8 ? "moved" : "began"},
                      {"at", {float(int8_t(data[i])) / 16.0f, float(int8_t(data[i + 1])) / 16.0f}}});
  script.push_back({{"touch", "ended"}, {"at", {0, 0}}});
  script.push_back({{"wait", 2}});
  auto steps = oneline::ParseScript(script, "fuzz script");
  if (!steps) abort();  // our own script must always be valid
  engine::Host host(app);
  oneline::ScriptRunner runner(host, {});
  std::string error;
  runner.Run(*steps, error);
  engine::Prefs::Use(nullptr);
  return 0;
}
