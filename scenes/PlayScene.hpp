#pragma once
#include <vector>

#include "engine/App.hpp"
#include "flow/LevelInfo.hpp"

namespace oneline {

class Game;

// The play scene (build index 1): the manager with the catalogue, the camera, the board's
// pencil and particles, the in-play interface, every panel and the long-lived sound player.
void BuildPlayScene(engine::App& app, Game& game);

// The names of the objects scripts and tests reach.
const std::vector<const char*>& PlaySceneObjectNames();

}  // namespace oneline
