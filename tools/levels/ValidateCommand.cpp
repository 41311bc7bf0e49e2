/*
 * Checks the named level files and catalogues and turns the findings into an exit status.
 * RunValidate loads each file and passes it to ReportCatalogue or ReportLevel; ReportCatalogue in
 * turn calls ReportLevel for the levels it can load. Both helpers print as they go and return a
 * count that RunValidate sums, so a bad file does not stop the check of later ones. Problem lines
 * go to io.out, the closing total to io.err.
 */
#include <ostream>

#include "Commands.hpp"
#include "ContentFile.hpp"
#include "FreeBoard.hpp"
#include "ToolArgs.hpp"
#include "board/LevelGraph.hpp"

using namespace game;

namespace {

// Prints one line per problem of the level; returns the number of problems.
int ReportLevel(const std::filesystem::path& path, const LevelFile& level, ToolIo io) {
  auto problems = LevelGraph::CheckLevel(level);
  auto fill = LevelGraph::CheckBoardFill(level, kFreeBoard);
  problems.insert(problems.end(), fill.begin(), fill.end());
  for (const auto& p : problems) io.out << path.string() << ": " << p << '\n';
  return static_cast<int>(problems.size());
}

int ReportCatalogue(const Catalogue& catalogue, ToolIo io) {
  int problems = 0;
  for (const auto& p : CheckCatalogueInvariant(catalogue)) {
    io.out << catalogue.file.string() << ": " << p << '\n';
    ++problems;
  }
  for (std::size_t i = 0; i < catalogue.levels.size(); ++i) {
    const auto& entry = catalogue.levels[i];
    auto level = LoadLevelFile(entry.levelFile);
    if (!level) {
      io.out << level.error() << " (levels[" << i << "] of " << catalogue.file.string() << ")\n";
      ++problems;
      continue;
    }
    problems += ReportLevel(entry.levelFile, *level, io);
  }
  return problems;
}

}  // namespace

int RunValidate(const CommandArgs& args, ToolIo io) {
  auto files = ParseLevelFiles(args, "validate", io.err);
  if (!files) return kExitUsage;
  int problems = 0, levels = 0;
  for (const auto& name : *files) {
    auto file = ContentFile::Load(name);
    if (!file) {
      io.out << file.error() << '\n';
      ++problems;
      continue;
    }
    if (file->catalogue) {
      problems += ReportCatalogue(*file->catalogue, io);
      // This also counts entries that failed to load, but the total is printed only when problems
      // is 0, and then every listed level has loaded.
      levels += static_cast<int>(file->catalogue->levels.size());
    } else {
      problems += ReportLevel(file->path, *file->level, io);
      ++levels;
    }
  }
  if (problems > 0) {
    io.err << problems << (problems == 1 ? " problem" : " problems") << " found\n";
    return kExitProblems;
  }
  io.err << levels << (levels == 1 ? " level" : " levels") << " passed every check\n";
  return kExitOk;
}
