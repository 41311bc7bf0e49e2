/*
 * Finds a route that draws one level in a single stroke and prints its corners and edges. The
 * endpoints are checked first, and any finding there ends the run before a route is sought. With
 * --hint the route also goes into the level's hint and the file is saved over itself.
 */
#include <ostream>

#include "Commands.hpp"
#include "ContentFile.hpp"
#include "HintWriter.hpp"
#include "ToolArgs.hpp"
#include "board/LevelGraph.hpp"

using namespace game;

namespace {

// Puts the space before each value but the first, so 3, 0, 2 gives "3 0 2" and an empty list gives
// an empty string.
std::string Numbers(const std::vector<int>& values) {
  std::string s;
  for (std::size_t i = 0; i < values.size(); ++i) s += (i ? " " : "") + std::to_string(values[i]);
  return s;
}

}  // namespace

int RunSolve(const CommandArgs& args, ToolIo io) {
  auto parsed = ToolArgs::Parse(args, {}, {"hint"});
  if (!parsed) {
    io.err << "oneline-levels solve: " << parsed.error() << '\n';
    return kExitUsage;
  }
  if (parsed->positional.size() != 1) {
    io.err << "oneline-levels solve: name exactly one level file\n";
    return kExitUsage;
  }
  auto file = ContentFile::Load(parsed->positional[0]);
  if (!file) {
    io.out << file.error() << '\n';
    return kExitProblems;
  }
  if (!file->level) {
    io.out << file->path.string() << ": is a catalogue; solve takes one level file\n";
    return kExitProblems;
  }
  LevelFile& level = *file->level;
  auto endpoints = LevelGraph::CheckEndpoints(level);
  // Prints all the endpoint findings before leaving, so one run shows the whole list.
  for (const auto& p : endpoints) io.out << file->path.string() << ": " << p << '\n';
  if (!endpoints.empty()) return kExitProblems;
  auto route = LevelGraph::FindEulerRoute(level);
  if (!route) {
    io.out << file->path.string() << ": cannot be traced in one stroke: " << route.error() << '\n';
    return kExitProblems;
  }
  io.out << file->path.string() << ": start at corner " << route->corners.front() << ", " << route->edges.size()
         << " edges\n";
  io.out << "corners: " << Numbers(route->corners) << '\n';
  io.out << "edges: " << Numbers(route->edges) << '\n';
  // The route is already printed by now, so it can be read even when saving fails.
  if (parsed->Has("hint")) {
    WriteHintRoute(level, *route);
    auto saved = SaveLevelFile(file->path, level);
    if (!saved) {
      io.out << saved.error() << '\n';
      return kExitProblems;
    }
    io.out << "hint: " << route->points.size() << " points written to " << file->path.string() << '\n';
  }
  return kExitOk;
}
