/*
 * Turns the catalogue's JSON into entries with resolved paths and back again. LoadCatalogue reads
 * the file and hands it to ParseCatalogue, which passes the list's elements through ReadEntry.
 * Field errors travel up as exceptions and end in ParseCatalogue as an error value with the file's
 * name, so the first bad field stops the parse. The rules about the number and kind of levels are
 * a separate check that parsing does not run.
 */
#include "flow/CatalogueFile.hpp"

#include "board/GradientJson.hpp"
#include "board/JsonFields.hpp"

namespace game {

using engine::Expected;
using engine::Json;
using namespace JsonFields;

namespace {

// Positions count from 0, so 15 entries are the fewest that have a position 14. Both constants
// must agree with the 14 in OneLineManager::CheckForHardLevel, which draws from there.
constexpr std::size_t kMinimumEntries = 15;
constexpr std::size_t kFirstPickBeyondEnd = 14;

CatalogueEntry ReadEntry(const Json& value, const std::string& path, const std::filesystem::path& folder) {
  RequireObject(value, path);
  RejectUnknownMembers(value, {"level", "isHardLevel", "drawLineColor", "lvlTime"}, path);
  CatalogueEntry entry;
  std::string levelPath = Member(path, "level");
  std::string level = String(Require(value, "level", path), levelPath);
  std::filesystem::path relative(level);
  if (level.empty()) throw FieldError(levelPath, "expected a level file name; got \"\"");
  // The system reads a name only up to a NUL, so "a.json\u0000x" would open a.json.
  if (level.find('\0') != std::string::npos)
    throw FieldError(levelPath, "expected a file name without a NUL character");
  if (relative.is_absolute())
    throw FieldError(levelPath, "expected a path relative to the catalogue's folder; got \"" + level + "\"");
  // Entries stay inside the catalogue's folder: no way up, whatever the spelling.
  std::filesystem::path inside = relative.lexically_normal();
  // Normalising first moves any remaining way up to the front: "a/../../b.json" becomes
  // "../b.json" and is refused, while "a/../b.json" becomes "b.json" and passes. This works on the
  // text alone; the disk is not consulted.
  if (!inside.empty() && *inside.begin() == "..")
    throw FieldError(levelPath, "expected a file inside the catalogue's folder; got \"" + level + "\"");
  entry.levelFile = (folder / inside).lexically_normal();
  entry.isHardLevel = OptionalBool(value, "isHardLevel", path, false);
  if (const Json* color = Find(value, "drawLineColor"))
    entry.drawLineColor = ReadGradient(*color, Member(path, "drawLineColor"));
  // The entry's own initial value, 25, is passed as the default for a missing time.
  entry.lvlTime = OptionalFloat(value, "lvlTime", path, entry.lvlTime);
  RequireAbove(entry.lvlTime, 0, Member(path, "lvlTime"));
  return entry;
}

}  // namespace

bool IsCatalogueJson(const Json& json) {
  // The order of the tests matters: a constant JSON object must not be indexed with a key it
  // lacks.
  return json.is_object() && json.contains("levels") && json["levels"].is_array();
}

Expected<Catalogue> ParseCatalogue(const Json& json, const std::filesystem::path& file) {
  try {
    if (!json.is_object()) throw FieldError("(top level)", "expected a catalogue object; got " + Describe(json));
    RejectUnknownMembers(json, {"levels"}, "");
    const Json& levels = RequireArray(Require(json, "levels", ""), "levels");
    Catalogue catalogue;
    catalogue.file = file;
    std::filesystem::path folder = file.parent_path();
    for (std::size_t i = 0; i < levels.size(); ++i)
      catalogue.levels.push_back(ReadEntry(levels[i], Element("levels", i), folder));
    return catalogue;
  } catch (const FieldError& e) {
    return Expected<Catalogue>::Error(file.string() + ": " + e.what());
  }
}

Expected<Catalogue> LoadCatalogue(const std::filesystem::path& path) {
  auto json = engine::ReadJsonFile(path);
  if (!json) return Expected<Catalogue>::Error(json.error());
  return ParseCatalogue(*json, path);
}

// An empty result means that both rules hold. Ten entries break both, since none stands at
// position 14; fifteen entries with a hard last one break just the second.
std::vector<std::string> CheckCatalogueInvariant(const Catalogue& catalogue) {
  std::vector<std::string> problems;
  const auto& levels = catalogue.levels;
  if (levels.size() < kMinimumEntries)
    problems.push_back("has " + std::to_string(levels.size()) + " levels; it needs more than " +
                       std::to_string(kMinimumEntries - 1));
  bool ordinaryLate = false;
  for (std::size_t i = kFirstPickBeyondEnd; i < levels.size(); ++i)
    ordinaryLate = ordinaryLate || !levels[i].isHardLevel;
  if (!ordinaryLate)
    problems.push_back("no ordinary (not hard) level at position " + std::to_string(kFirstPickBeyondEnd) +
                       " or later (positions count from 0); play beyond the end needs one");
  return problems;
}

Json ToJson(const Catalogue& catalogue) {
  std::filesystem::path folder = catalogue.file.parent_path();
  Json levels = Json::array();
  for (const auto& entry : catalogue.levels) {
    // Undoes the joining done in ReadEntry: with folder "levels", "levels/figures/a.json" is
    // written as "figures/a.json". A catalogue file without a parent folder has nothing to take
    // off.
    std::filesystem::path relative = folder.empty() ? entry.levelFile : entry.levelFile.lexically_relative(folder);
    // The generic form uses forward slashes on every platform, so the written file does not depend
    // on where it was made.
    levels.push_back({{"level", relative.generic_string()},
                      {"isHardLevel", entry.isHardLevel},
                      {"drawLineColor", GradientToJson(entry.drawLineColor)},
                      {"lvlTime", RoundedNumber(entry.lvlTime)}});
  }
  return {{"levels", levels}};
}

}  // namespace game
