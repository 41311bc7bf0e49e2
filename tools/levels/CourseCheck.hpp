#pragma once
#include <string>
#include <vector>

#include "board/LevelFile.hpp"
#include "flow/CatalogueFile.hpp"

// The catalogue read as a course: how it teaches, how it grows, and what makes its hard levels hard.
// Positions in messages count from 1, as players count levels.
namespace CourseCheck {

inline constexpr std::size_t kMinLevels = 150;
inline constexpr std::size_t kMinDesigned = 100;
inline constexpr std::size_t kFreeLoopLevels = 3;      // levels 1-3 may all be plain loops
inline constexpr std::size_t kWindow = 10;             // from level 4 on, every ten levels in a row
inline constexpr std::size_t kMinTwoOddPerWindow = 5;  // have this many with exactly two odd corners
inline constexpr std::size_t kOpening = 27;            // among the first 27 levels
inline constexpr std::size_t kMaxOpeningLoops = 4;     // at most four plain loops
inline constexpr std::size_t kIdeasBy = 30;            // every new idea arrives by level 30
inline constexpr std::size_t kIdeaSpacing = 3;         // at least three levels after the one before
inline constexpr std::size_t kHardNeighbourhood = 5;   // levels on each side a hard level is measured against

// A figure is generated when its file name starts with this prefix; every other figure is designed.
inline constexpr const char* kGeneratedPrefix = "gen";

bool IsGenerated(const game::CatalogueEntry& entry);
// Every corner has exactly two edges: one closed loop, where any start works and no choice is made.
bool IsPlainLoop(const game::LevelFile& level);
// Two edges meet away from a corner they share.
bool HasCrossing(const game::LevelFile& level);
bool HasCurve(const game::LevelFile& level);
// A corner with four or more edges: the stroke must pass through it twice.
bool PassesACornerTwice(const game::LevelFile& level);

// One line per broken rule; `levels[i]` is the figure of `catalogue.levels[i]`.
std::vector<std::string> Check(const game::Catalogue& catalogue, const std::vector<game::LevelFile>& levels);

}  // namespace CourseCheck
