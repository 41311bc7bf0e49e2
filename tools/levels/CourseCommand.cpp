#include <ostream>

#include "Commands.hpp"
#include "ContentFile.hpp"
#include "CourseCheck.hpp"
#include "ToolArgs.hpp"

using namespace game;

int RunCourse(const CommandArgs& args, ToolIo io) {
  auto parsed = ToolArgs::Parse(args, {}, {});
  if (!parsed) {
    io.err << "oneline-levels course: " << parsed.error() << '\n';
    return kExitUsage;
  }
  if (parsed->positional.size() != 1) {
    io.err << "oneline-levels course: name exactly one catalogue\n";
    return kExitUsage;
  }
  auto file = ContentFile::Load(parsed->positional[0]);
  if (!file) {
    io.out << file.error() << '\n';
    return kExitProblems;
  }
  if (!file->catalogue) {
    io.out << file->path.string() << ": is a level file; course takes a catalogue\n";
    return kExitProblems;
  }
  const Catalogue& catalogue = *file->catalogue;
  std::vector<LevelFile> levels;
  for (const auto& entry : catalogue.levels) {
    auto level = LoadLevelFile(entry.levelFile);
    if (!level) {
      io.out << level.error() << '\n';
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
