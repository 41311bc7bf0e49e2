#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/LevelFile.hpp"
#include "engine/Expected.hpp"
#include "engine/Math.hpp"

namespace game {

// One stroke through a figure: the corners visited (one more than the edges) and the edges taken.
struct EulerRoute {
  std::vector<int> corners;
  std::vector<int> edges;
  std::vector<bool> reversed;  // edge taken from its corners[1] to its corners[0]
  // The stroke in world points, following each edge's points in the direction it is taken.
  std::vector<engine::Vector2> points;
};

// Graph checks on a level figure: pure functions of the record. Corners are vertices, paths are edges.
namespace LevelGraph {

inline constexpr float kMinCornerDistance = 1.2f;
inline constexpr float kMinCornerEdgeClearance = 0.6f;
inline constexpr float kMinEdgeAngleDegrees = 20;
inline constexpr float kEndpointTolerance = 1e-3f;
inline constexpr int kDifficultyStrokes = 4000;
inline constexpr std::uint32_t kDifficultySeed = 0x0DDBA11u;
// The figure's playing area at cameraSize 10 on a 9:16 portrait screen; it scales with cameraSize.
inline constexpr float kAreaHalfWidth = 4.5f;
inline constexpr float kAreaHalfHeight = 6.0f;

inline constexpr float kMaxCurveTurn = 8;  // degrees
// Edges that share no corner keep this many level line widths between their centre lines.
inline constexpr float kMinEdgeGapInLineWidths = 2;

// The largest turn, in degrees, between neighbouring segments of a polyline, and the index of the
// point where it happens (-1 for a polyline without turns). Zero-length segments are skipped.
struct Turn {
  float degrees = 0;
  int point = -1;
};
Turn LargestTurn(const std::vector<engine::Vector2>& points);

std::vector<int> Degrees(const LevelFile& level);
std::vector<int> OddCorners(const LevelFile& level);
// Corner indices grouped by connected piece, counting only corners that have edges.
std::vector<std::vector<int>> Pieces(const LevelFile& level);
bool IsConnected(const LevelFile& level);
// Corners where a stroke that traces every edge can start: the two odd corners, or every corner with
// edges when none is odd; empty when the figure cannot be traced in one stroke.
std::vector<int> ValidStartCorners(const LevelFile& level);

// Hierholzer's algorithm: starts at the lower odd corner when there are two, else at the lowest corner
// with edges. The error says why no route exists.
engine::Expected<EulerRoute> FindEulerRoute(const LevelFile& level);

// Share of random legal strokes that get stuck before tracing every edge: each stroke starts at a
// uniformly random corner with edges and keeps taking a uniformly random untraced edge of its corner.
float Difficulty(const LevelFile& level, int strokes = kDifficultyStrokes, std::uint32_t seed = kDifficultySeed);

// Difficulty as a player meets it: one point per edge, one per corner where the stroke must choose
// (three or more edges), two when only two corners are valid starts, and up to four for wrong
// choices that show late (the share of random legal strokes that get stuck after tracing at least
// half of the edges). The catalogue is ordered by it.
float PlayerGrade(const LevelFile& level, int strokes = kDifficultyStrokes, std::uint32_t seed = kDifficultySeed);

// Whether the figure is its own mirror image about the vertical line through the middle of its
// corners: every corner has a mirror corner, and every edge a mirror edge through the mirror of its
// middle point (within `tolerance`).
bool IsMirrorSymmetric(const LevelFile& level, float tolerance = 0.05f);

// Each check returns one line per problem, naming the corner, edge, hint or figure:
// "edge 3: last point (2, 1) is not on corner 4 (2, 2)".
std::vector<std::string> CheckEndpoints(const LevelFile& level);
std::vector<std::string> CheckTraceable(const LevelFile& level);
std::vector<std::string> CheckFairness(const LevelFile& level);
std::vector<std::string> CheckHint(const LevelFile& level);
// A curved edge turns at most kMaxCurveTurn degrees between neighbouring segments, so that it
// reads as a curve and not as a chain of corners.
std::vector<std::string> CheckCurves(const LevelFile& level);
// Two edges that share no corner stay at least two level line widths apart (centre to centre),
// except where two straight edges cross in a level that allows crossings. (That curved edges never
// cross, even where crossings are allowed, is CheckFairness's crossing rule.)
std::vector<std::string> CheckLegibility(const LevelFile& level);
// Every check above.
std::vector<std::string> CheckLevel(const LevelFile& level);

// The part of the screen the figure may use, in canvas units of the play screen: the whole screen,
// less the bars at its top and bottom. The camera shows 2 * cameraSize world units of its height.
struct BoardArea {
  float screenWidth, screenHeight, topBar, bottomBar;
  float WorldWidth(float cameraSize) const { return 2 * cameraSize * screenWidth / screenHeight; }
  float WorldHeight(float cameraSize) const {
    return 2 * cameraSize * (screenHeight - topBar - bottomBar) / screenHeight;
  }
};
inline constexpr float kMinBoardFill = 0.55f;
// The figure's larger extent (its width against the board's width or its height against the board's
// height, whichever fills more) is at least kMinBoardFill of the board at the level's cameraSize.
float BoardFill(const LevelFile& level, const BoardArea& board);
std::vector<std::string> CheckBoardFill(const LevelFile& level, const BoardArea& board);

// Whether `route` traces every edge exactly once along its points, from corner to corner.
bool RouteTracesFigure(const LevelFile& level, const std::vector<engine::Vector2>& route, std::string* why = nullptr);

std::string FormatNumber(float value);
std::string FormatPoint(engine::Vector2 p);

}  // namespace LevelGraph

}  // namespace game
