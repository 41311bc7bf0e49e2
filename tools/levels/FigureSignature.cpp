/*
 * Reduces a figure to corner degrees and normalised positions, then compares two such reductions
 * by pairing their corners one to one. Position and size on the board drop out in Of, and
 * left-right mirroring is handled in Matches.
 */
#include "FigureSignature.hpp"

#include <algorithm>

#include "board/LevelGraph.hpp"

using engine::Vector2;

FigureSignature FigureSignature::Of(const game::LevelFile& level) {
  FigureSignature s;
  if (level.corners.empty()) return s;
  Vector2 lo = level.corners[0].position, hi = lo;
  for (const auto& c : level.corners) {
    lo = {std::min(lo.x, c.position.x), std::min(lo.y, c.position.y)};
    hi = {std::max(hi.x, c.position.x), std::max(hi.y, c.position.y)};
  }
  const Vector2 middle = (lo + hi) * 0.5f;
  // The floor keeps the division below defined when a figure has one corner or all its corners
  // coincide.
  const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
  auto degrees = game::LevelGraph::Degrees(level);
  for (std::size_t i = 0; i < level.corners.size(); ++i)
    s.corners.push_back({degrees[i], (level.corners[i].position - middle) * (1 / extent)});
  return s;
}

bool FigureSignature::Matches(const FigureSignature& other, float tolerance) const {
  if (corners.size() != other.corners.size()) return false;
  // Negating x mirrors the figure about its own middle, because Of has centred the corners on 0.
  for (float flip : {1.0f, -1.0f}) {
    // Marks corners already paired, so two corners of one figure cannot both claim the same corner
    // of the other. With equal counts, a full pairing leaves none over.
    std::vector<char> taken(other.corners.size(), 0);
    bool all = true;
    for (const Corner& c : corners) {
      Vector2 at{flip * c.at.x, c.at.y};
      bool found = false;
      for (std::size_t j = 0; j < other.corners.size() && !found; ++j)
        if (!taken[j] && other.corners[j].degree == c.degree && Vector2::Distance(at, other.corners[j].at) <= tolerance)
          taken[j] = 1, found = true;
      if (!found) {
        all = false;
        break;
      }
    }
    if (all) return true;
  }
  return false;
}
