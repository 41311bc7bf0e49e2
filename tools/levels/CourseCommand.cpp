/*
 * Loads the figures of one catalogue, hands them to CourseCheck::Check and prints what it finds.
 * Findings go to `out` and the closing count or success line to `err`, so redirected output holds
 * only the findings.
 */
#include <ostream>

#include "Commands.hpp"
#include "ContentFile.hpp"
#include "CourseCheck.hpp"
#include "ToolArgs.hpp"

using namespace game;

int RunCourse(const CommandArgs& args, ToolIo io) {
  int exit = 0;
  auto file = LoadOneCatalogue(args, "course", io, exit);
  if (!file) return exit;
  const Catalogue& catalogue = *file->catalogue;
  std::vector<LevelFile> levels;
  for (const auto& entry : catalogue.levels) {
    auto level = LoadLevelFile(entry.levelFile);
    if (!level) {
      io.out << level.error() << '\n';
      // One unreadable figure ends the run, because Check pairs figures with catalogue entries by
      // index and a skipped one would shift the rest.
      return kExitProblems;
    }
    levels.push_back(std::move(*level));
  }
  auto problems = CourseCheck::Check(catalogue, levels);
  for (const auto& p : problems) io.out << catalogue.file.string() << ": " << p << '\n';
  if (!problems.empty()) {
    io.err << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " found\n";
    return kExitProblems;
  }
  io.err << levels.size() << " levels make a course\n";
  return kExitOk;
}
