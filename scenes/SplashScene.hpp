#pragma once
#include "engine/App.hpp"

namespace oneline {

class Game;

// The splash scene (build index 0): the title, then the play scene after its load time.
void BuildSplashScene(engine::App& app, Game& game);

}  // namespace oneline
