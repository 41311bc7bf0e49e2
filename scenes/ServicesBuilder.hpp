#pragma once
#include "engine/App.hpp"

namespace oneline {

class Game;

// The long-lived analytics and remote-configuration components. Every scene brings them, so the
// game reports from whichever scene starts; later copies give way to the live ones.
void BuildServices(engine::App& app, Game& game);

}  // namespace oneline
