/*
 * Loads a JSON file once and lets its content decide which optional is filled, so a successful
 * load holds either a catalogue or a level and never both. LoadOneCatalogue builds on this for
 * commands that take a single catalogue, turning each failure into a message and an exit code.
 */
#include "ContentFile.hpp"

#include <ostream>

#include "Commands.hpp"
#include "ToolArgs.hpp"

using namespace game;

engine::Expected<ContentFile> ContentFile::Load(const std::filesystem::path& path) {
  using Result = engine::Expected<ContentFile>;
  auto json = engine::ReadJsonFile(path);
  if (!json) return Result::Error(json.error());
  ContentFile file;
  file.path = path;
  if (IsCatalogueJson(*json)) {
    auto catalogue = ParseCatalogue(*json, path);
    if (!catalogue) return Result::Error(catalogue.error());
    file.catalogue = std::move(*catalogue);
  } else {
    auto level = ParseLevelFile(*json, path.string());
    if (!level) return Result::Error(level.error());
    file.level = std::move(*level);
  }
  return file;
}

// `exit` is written only on the failing paths, so callers read it only after getting nullopt. The
// checks run from arguments to file to kind of file, and nothing is opened until exactly one name
// is given.
std::optional<ContentFile> LoadOneCatalogue(const CommandArgs& args, std::string_view command, ToolIo io, int& exit) {
  auto parsed = ToolArgs::Parse(args, {}, {});
  if (!parsed) {
    io.err << "oneline-levels " << command << ": " << parsed.error() << '\n';
    exit = kExitUsage;
    return std::nullopt;
  }
  if (parsed->positional.size() != 1) {
    io.err << "oneline-levels " << command << ": name exactly one catalogue\n";
    exit = kExitUsage;
    return std::nullopt;
  }
  auto file = ContentFile::Load(parsed->positional[0]);
  if (!file) {
    io.out << file.error() << '\n';
    exit = kExitProblems;
    return std::nullopt;
  }
  if (!file->catalogue) {
    io.out << file->path.string() << ": is a level file; " << command << " takes a catalogue\n";
    exit = kExitProblems;
    return std::nullopt;
  }
  return std::move(*file);
}
