#pragma once
#include <vector>

#include "board/LevelFile.hpp"
#include "engine/Math.hpp"

// What a player sees of a figure's shape: each corner's degree and its place once the corners are
// centred and scaled so that their larger extent is 1. Two figures with matching signatures are the
// same puzzle however their edges bend.
struct FigureSignature {
  struct Corner {
    int degree;
    engine::Vector2 at;
  };
  std::vector<Corner> corners;

  static FigureSignature Of(const game::LevelFile& level);
  // Same degrees, and every corner of one within `tolerance` of a corner of the same degree of the other,
  // as drawn or as its mirror image.
  bool Matches(const FigureSignature& other, float tolerance = 0.06f) const;
};
