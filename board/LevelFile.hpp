#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/FigureFields.hpp"
#include "engine/Color.hpp"
#include "engine/Expected.hpp"
#include "engine/Json.hpp"
#include "engine/Math.hpp"

namespace game {

// One level figure as authored in a level file: the editor fields of the figure component, its
// corners, edges and hint route. A plain record; the board builds its scene objects from it.

struct LevelCorner {
  engine::Vector2 position;
  float radius = 0.5f;  // circle collider radius as authored
  bool overrideCollider = false;
};

struct LevelPath {
  // corners[0] lies at points.front(), corners[1] at points.back(); indices into LevelFile::corners.
  std::array<int, 2> corners{0, 0};
  // The edge's points in drawing order; when the level uses splines, the spline's control points.
  std::vector<engine::Vector2> points;
};

struct LevelHint {
  std::vector<engine::Vector2> points;
  std::vector<engine::Vector2> spline;
  float speed = 0;
  float waitTime = 0;
  float jumpFactor = 0.8f;
  bool useSpline = false;

  // The hint plays its spline when it or the figure uses splines, its points otherwise.
  bool PlaysSpline(bool figureUsesSpline) const { return useSpline || figureUsesSpline; }
  const std::vector<engine::Vector2>& Route(bool figureUsesSpline) const {
    return PlaysSpline(figureUsesSpline) ? spline : points;
  }
};

// The figure's editor fields come from FigureFields, the table that reads and writes them.
struct LevelFile : FigureFields {
  std::string name;
  std::vector<LevelCorner> corners;
  std::vector<LevelPath> paths;
  std::optional<LevelHint> hint;
  // Edges may cross each other away from corners (a star, a house with its diagonals).
  bool crossings = false;
};

// What a level may hold. The game and the level tool refuse more, so that neither the checks nor a
// frame of play can be made to take unbounded time or memory. The shipped figures are far below.
inline constexpr std::size_t kMaxLevelCorners = 500;
inline constexpr std::size_t kMaxLevelEdges = 1000;
inline constexpr std::size_t kMaxLevelPoints = 20000;  // every edge's and the hint's points together
inline constexpr float kMaxLevelCoordinate = 1000;     // |x| and |y| of every point
inline constexpr float kMaxLevelSize = 1000;           // camera sizes, radii, widths, offsets, hint timing

// `sourceName` (usually the file's path) starts every error message, followed by the field:
// "levels/house.json: paths[3].points[1]: expected a point [x, y]; got [1]".
engine::Expected<LevelFile> ParseLevelFile(const engine::Json& json, std::string_view sourceName);
engine::Expected<LevelFile> LoadLevelFile(const std::filesystem::path& path);

engine::Json ToJson(const LevelFile& level);
std::string LevelFileText(const LevelFile& level);
engine::Expected<bool> SaveLevelFile(const std::filesystem::path& path, const LevelFile& level);

}  // namespace game
