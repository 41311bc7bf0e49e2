#pragma once
#include "board/LevelGraph.hpp"

// The free board of the play screen at 9:16, as scenes/PlayScene.cpp lays it out on its 1080 x 1920
// canvas: the full width, and the height between the top bar (300 units from the top) and the
// bottom buttons (whose top edge is 330 + 220 / 2 = 440 units above the bottom). When the play
// screen's bars move, this is the one place the level tool learns of it.
inline constexpr game::LevelGraph::BoardArea kFreeBoard{1080, 1920, 300, 440};
