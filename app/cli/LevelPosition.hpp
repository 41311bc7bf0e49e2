#pragma once
#include <string>

#include "engine/Expected.hpp"
#include "scenes/Game.hpp"

namespace oneline {

// The catalogue position (from 0) that --level names: a position from 1, or the first entry whose
// figure file is `which` (as the catalogue writes it, "figures/star.json", or just "star.json").
engine::Expected<int> FindLevelPosition(const std::vector<LoadedLevel>& levels, const std::string& which);

}  // namespace oneline
