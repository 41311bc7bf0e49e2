/*
 * Reassigns a catalogue's figures to its slots by player grade and writes the catalogue back over
 * the file it came from. Only the level file moves between entries; what else a slot holds stays
 * in place. All figures are loaded and graded before the file is opened for writing, so an
 * unreadable level leaves the catalogue as it was.
 */
#include <algorithm>
#include <fstream>
#include <numeric>
#include <ostream>

#include "Commands.hpp"
#include "ContentFile.hpp"
#include "ToolArgs.hpp"
#include "board/LevelGraph.hpp"

using namespace game;

namespace {

constexpr std::size_t kHardLookAhead = 4;

// One entry per line, as the shipped catalogue is written.
std::string CatalogueText(const Catalogue& catalogue) {
  engine::Json json = ToJson(catalogue);
  std::string text = "{\n  \"levels\": [\n";
  const auto& levels = json["levels"];
  for (std::size_t i = 0; i < levels.size(); ++i)
    text += "    " + engine::DumpJson(levels[i]) + (i + 1 < levels.size() ? ",\n" : "\n");
  return text + "  ]\n}\n";
}

}  // namespace

int RunOrder(const CommandArgs& args, ToolIo io) {
  int exit = 0;
  auto file = LoadOneCatalogue(args, "order", io, exit);
  if (!file) return exit;
  Catalogue& catalogue = *file->catalogue;
  const std::size_t n = catalogue.levels.size();
  std::vector<float> grade(n);
  for (std::size_t i = 0; i < n; ++i) {
    auto level = LoadLevelFile(catalogue.levels[i].levelFile);
    if (!level) {
      io.out << level.error() << '\n';
      return kExitProblems;
    }
    grade[i] = LevelGraph::PlayerGrade(*level);
  }
  // Figures by grade, easiest first; each slot keeps its hard flag, colour and time.
  std::vector<std::size_t> figures(n);
  std::iota(figures.begin(), figures.end(), 0);
  // The stable sort keeps figures of equal grade in their catalogue order.
  std::stable_sort(figures.begin(), figures.end(), [&](auto a, auto b) { return grade[a] < grade[b]; });
  // A hard position takes a figure from a little further on, so it stands out from its neighbours.
  for (std::size_t i = 0; i < n; ++i) {
    if (!catalogue.levels[i].isHardLevel) continue;
    std::size_t ahead = std::min(n - 1, i + kHardLookAhead);
    // Moves the figure at `ahead` to position i and shifts those between one place later. With a
    // hard slot at index 2 of ten, figures 2 3 4 5 6 become 6 2 3 4 5. Near the end `ahead` stops
    // at the last figure, and a later hard slot chooses from the order already shifted here.
    std::rotate(figures.begin() + std::ptrdiff_t(i), figures.begin() + std::ptrdiff_t(ahead),
                figures.begin() + std::ptrdiff_t(ahead) + 1);
  }
  // The paths are copied out first, since assigning in place would overwrite paths that later
  // slots still have to receive.
  std::vector<std::filesystem::path> files;
  for (auto f : figures) files.push_back(catalogue.levels[f].levelFile);
  for (std::size_t i = 0; i < n; ++i) catalogue.levels[i].levelFile = files[i];
  std::ofstream out(file->path, std::ios::binary | std::ios::trunc);
  out << CatalogueText(catalogue);
  // This one test covers a failed open as well as a failed write, because the stream keeps its
  // error state.
  if (!out.flush()) {
    io.out << file->path.string() << ": cannot be written\n";
    return kExitProblems;
  }
  io.out << file->path.string() << ": " << n << " levels ordered by grade, from "
         << LevelGraph::FormatNumber(grade[figures.front()]) << " to "
         << LevelGraph::FormatNumber(grade[figures.back()]) << '\n';
  return kExitOk;
}
