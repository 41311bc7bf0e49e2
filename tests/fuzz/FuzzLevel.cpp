// The level reader and every check the level tool and the game run on a level.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/LevelFile.hpp"
#include "board/LevelGraph.hpp"
#include "board/LevelTemplate.hpp"
#include "engine/Json.hpp"
#include "engine/Log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Debug::SetQuiet(true);
  auto json = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz/level.json");
  if (!json) return 0;
  auto level = game::ParseLevelFile(*json, "fuzz/level.json");
  if (!level) return 0;
  game::LevelGraph::CheckLevel(*level);
  game::LevelTemplateProblems(*level);
  if (game::LevelGraph::CheckEndpoints(*level).empty()) {
    game::LevelGraph::FindEulerRoute(*level);
    game::LevelGraph::Difficulty(*level, 20);
  }
  game::LevelFileText(*level);
  return 0;
}
