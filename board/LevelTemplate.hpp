#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/LevelFile.hpp"
#include "engine/App.hpp"
#include "engine/Expected.hpp"

namespace game {

// The level template of a level file: a prefab that builds the figure's objects in world coordinates
// at the origin (root with OneLineLevel, corners, edges with points or splines, colliders, the level
// and drawn lines, edgeCol, the inactive hint). The manager instantiates it at (0, 0).

// What keeps a record from becoming a figure the board can play: corner indices out of range or
// equal, edges with fewer than two points or whose ends miss their corners, corners without edges,
// an empty hint route. One line per problem, naming the edge, corner or hint.
std::vector<std::string> LevelTemplateProblems(const LevelFile& level);

// The prefab of a record, checked first: an error naming `sourceName` and the first problem, and
// nothing built, when the record is not playable.
engine::Expected<engine::Prefab> MakeLevelTemplate(std::shared_ptr<const LevelFile> level, std::string_view sourceName);
// Reads, checks and wraps a level file; the error names the file.
engine::Expected<engine::Prefab> LoadLevelTemplate(const std::filesystem::path& path);

// The prefab of a record already checked. Should the record still have a problem, the prefab logs it
// and builds nothing (returns null), so a broken figure never reaches the scene.
engine::Prefab MakeLevelPrefab(std::shared_ptr<const LevelFile> level);

}  // namespace game
