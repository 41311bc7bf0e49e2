/*
 * Smooths the curves of the named levels in place, going through the entries of any catalogue
 * among them. Each level is loaded, smoothed, given a new hint route if it had a hint, and saved
 * last, so a failed trace leaves its file as it was. Problems are added up and do not stop the
 * remaining files.
 */
#include <ostream>

#include "Commands.hpp"
#include "ContentFile.hpp"
#include "HintWriter.hpp"
#include "ToolArgs.hpp"
#include "board/CurveSmoothing.hpp"
#include "board/LevelGraph.hpp"

using namespace game;

namespace {

// Smooths one level file in place; returns the number of problems (0 or 1).
int SmoothFile(const std::filesystem::path& path, ToolIo io) {
  auto level = LoadLevelFile(path);
  if (!level) {
    io.out << level.error() << '\n';
    return 1;
  }
  int changed = CurveSmoothing::SmoothLevel(*level);
  // With no edge changed the level is not saved, so its file is not rewritten.
  if (changed == 0) {
    io.out << path.string() << ": every curve is smooth already\n";
    return 0;
  }
  // The hint follows the edges' points, so it is traced again over the new ones.
  if (level->hint) {
    auto route = LevelGraph::FindEulerRoute(*level);
    if (!route) {
      io.out << path.string() << ": cannot be traced in one stroke: " << route.error() << '\n';
      return 1;
    }
    WriteHintRoute(*level, *route);
  }
  auto saved = SaveLevelFile(path, *level);
  if (!saved) {
    io.out << saved.error() << '\n';
    return 1;
  }
  io.out << path.string() << ": " << changed << (changed == 1 ? " edge" : " edges") << " smoothed"
         << (level->hint ? ", hint traced again" : "") << '\n';
  return 0;
}

}  // namespace

int RunSmooth(const CommandArgs& args, ToolIo io) {
  auto files = ParseLevelFiles(args, "smooth", io.err);
  if (!files) return kExitUsage;
  int problems = 0;
  for (const auto& name : *files) {
    // Loaded here to tell a level from a catalogue; SmoothFile reads the level again from its
    // path.
    auto file = ContentFile::Load(name);
    if (!file) {
      io.out << file.error() << '\n';
      ++problems;
      continue;
    }
    if (file->catalogue)
      for (const auto& entry : file->catalogue->levels) problems += SmoothFile(entry.levelFile, io);
    else
      problems += SmoothFile(file->path, io);
  }
  return problems > 0 ? kExitProblems : kExitOk;
}
