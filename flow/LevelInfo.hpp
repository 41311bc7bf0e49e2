#pragma once
#include <cstdint>
#include <vector>

#include "engine/App.hpp"
#include "engine/Color.hpp"
#include "engine/Json.hpp"

namespace game {

// One entry of the level catalogue.
struct LevelInfo {
  engine::Prefab level;  // builds a figure whose root carries a OneLineLevel
  bool isHardLevel = false;
  engine::Gradient drawLineColor;
  float lvlTime = 25;  // seconds
};

// The level order delivered by the remote configuration: position i plays the authored catalogue
// position Levels[i]. Text form: {"Levels": [3, 0, 1, ...]}.
struct LevelData {
  std::vector<int32_t> Levels;
};

void from_json(const engine::Json& json, LevelData& data);
void to_json(engine::Json& json, const LevelData& data);

}  // namespace game
