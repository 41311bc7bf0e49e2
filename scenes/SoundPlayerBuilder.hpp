#pragma once
#include "engine/App.hpp"

namespace game {
class OneLineAudio;
}

namespace oneline {

class Game;

// The long-lived sound player: its four fixed sources and every clip. Each load of the play scene
// brings one; the copy gives way to the player that already lives.
game::OneLineAudio* BuildSoundPlayer(engine::App& app, Game& game);

}  // namespace oneline
