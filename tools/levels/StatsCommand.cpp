/*
 * Prints one line of figures' measurements for each level named, directly or through a catalogue.
 * Files are handled in the order given, and a failure is reported in its place without stopping
 * the rest. The failure count only decides the exit code.
 */
#include <cstdio>
#include <ostream>

#include "Commands.hpp"
#include "ContentFile.hpp"
#include "ToolArgs.hpp"
#include "board/LevelGraph.hpp"

using namespace game;

namespace {

std::string StatsLine(const LevelFile& level) {
  char difficulty[16];
  // The cast makes explicit the double that %f expects, and the fixed three decimals keep lines
  // comparable. The size limit makes an oversized number come out cut short instead of running
  // past the buffer.
  std::snprintf(difficulty, sizeof difficulty, "%.3f", static_cast<double>(LevelGraph::Difficulty(level)));
  return "edges " + std::to_string(level.paths.size()) + ", corners " + std::to_string(level.corners.size()) +
         ", odd corners " + std::to_string(LevelGraph::OddCorners(level).size()) + ", valid starts " +
         std::to_string(LevelGraph::ValidStartCorners(level).size()) + ", difficulty " + difficulty + ", grade " +
         LevelGraph::FormatNumber(LevelGraph::PlayerGrade(level));
}

}  // namespace

int RunStats(const CommandArgs& args, ToolIo io) {
  auto files = ParseLevelFiles(args, "stats", io.err);
  if (!files) return kExitUsage;
  int failures = 0;
  for (const auto& name : *files) {
    auto file = ContentFile::Load(name);
    if (!file) {
      io.out << file.error() << '\n';
      ++failures;
      continue;
    }
    if (file->level) {
      io.out << file->path.string() << ": " << StatsLine(*file->level) << '\n';
      continue;
    }
    const Catalogue& catalogue = *file->catalogue;
    // Positions here are array indices from 0, so "[0]" is the entry that the course command calls
    // level 1.
    for (std::size_t i = 0; i < catalogue.levels.size(); ++i) {
      const auto& entry = catalogue.levels[i];
      auto level = LoadLevelFile(entry.levelFile);
      if (!level) {
        io.out << level.error() << " (levels[" << i << "] of " << catalogue.file.string() << ")\n";
        ++failures;
        continue;
      }
      io.out << catalogue.file.string() << "[" << i << "] " << (entry.isHardLevel ? "hard" : "ordinary") << " "
             << entry.levelFile.string() << ": " << StatsLine(*level) << '\n';
    }
  }
  return failures > 0 ? kExitProblems : kExitOk;
}
