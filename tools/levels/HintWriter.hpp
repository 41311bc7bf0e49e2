#pragma once
#include "board/LevelFile.hpp"
#include "board/LevelGraph.hpp"

// Writes `route`'s world points as the level's hint route (under "spline" when the figure or the
// hint uses splines, else under "points"), keeping the hint's speed and wait time, or speed 3 and
// wait time 1 for a level without a hint.
void WriteHintRoute(game::LevelFile& level, const game::EulerRoute& route);
