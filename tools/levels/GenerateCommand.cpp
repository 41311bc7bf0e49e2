/*
 * Writes a numbered run of generated levels into one folder, with the grade moving evenly from a
 * start to an end difficulty. The options are checked before the folder is created, so a usage
 * error leaves the disk untouched. Each pass of the loop then makes its own generator, saves one
 * level and prints one line about it. A level that cannot be generated or saved is reported and
 * counted, and the run goes on; the count decides the exit code.
 */
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "Commands.hpp"
#include "FigureGenerator.hpp"
#include "ToolArgs.hpp"
#include "board/LevelGraph.hpp"

using namespace game;

namespace {

// The prefix becomes the start of a file name, so '/' and '.' are refused and the files land
// directly in the output folder.
bool ValidPrefix(const std::string& prefix) {
  if (prefix.empty()) return false;
  for (char c : prefix)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

// Pads the index to three digits, so prefix "gen" and index 7 give "gen-007.json"; an index of
// 1000 or more is written in full.
std::string FileName(const std::string& prefix, int index) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", index);
  return prefix + "-" + number + ".json";
}

}  // namespace

int RunGenerate(const CommandArgs& args, ToolIo io) {
  auto usage = [&](const std::string& message) {
    io.err << "oneline-levels generate: " << message << '\n';
    return kExitUsage;
  };
  auto parsed = ToolArgs::Parse(args, {"seed", "count", "out", "start-difficulty", "end-difficulty", "prefix"}, {});
  if (!parsed) return usage(parsed.error());
  if (!parsed->positional.empty()) return usage("unexpected argument '" + parsed->positional[0] + "'");
  auto seedText = parsed->Option("seed"), countText = parsed->Option("count"), out = parsed->Option("out");
  if (!seedText || !countText || !out) return usage("--seed, --count and --out are required");
  auto seed = ParseInteger(*seedText);
  // The upper bound is the largest 32-bit unsigned value, so the cast to uint32_t below loses
  // nothing.
  if (!seed || *seed < 0 || *seed > 0xFFFFFFFFll) return usage("--seed takes an integer from 0 to 4294967295");
  auto count = ParseInteger(*countText);
  if (!count || *count < 1 || *count > 10000) return usage("--count takes an integer from 1 to 10000");
  float grades[2] = {0.1f, 1.0f};
  const char* gradeNames[2] = {"start-difficulty", "end-difficulty"};
  for (int k = 0; k < 2; ++k) {
    if (auto text = parsed->Option(gradeNames[k])) {
      auto value = ParseFloat(*text);
      if (!value || *value < 0 || *value > 1)
        return usage(std::string("--") + gradeNames[k] + " takes a number from 0 to 1");
      grades[k] = *value;
    }
  }
  std::string prefix = parsed->Option("prefix").value_or("gen");
  if (!ValidPrefix(prefix)) return usage("--prefix takes letters, digits, '-' and '_'");

  std::filesystem::path dir(*out);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    io.out << dir.string() << ": cannot be created: " << ec.message() << '\n';
    return kExitProblems;
  }
  int failures = 0;
  for (int i = 0; i < *count; ++i) {
    // A count of 1 would divide by zero, so it takes the start grade. With 4 levels and the
    // default grades, t is 0, 1/3, 2/3 and 1, giving grades 0.1, 0.4, 0.7 and 1.0.
    float t = *count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(*count - 1);
    float grade = grades[0] + (grades[1] - grades[0]) * t;
    std::string name = FileName(prefix, i);
    std::filesystem::path path = dir / name;
    FigureGenerator generator(static_cast<std::uint32_t>(*seed), static_cast<std::uint32_t>(i));
    // Dropping 5 characters removes ".json", so the level in "gen-007.json" is named "gen-007".
    auto level = generator.Generate(grade, name.substr(0, name.size() - 5));
    if (!level) {
      io.out << path.string() << ": " << level.error() << '\n';
      ++failures;
      continue;
    }
    auto saved = SaveLevelFile(path, *level);
    if (!saved) {
      io.out << saved.error() << '\n';
      ++failures;
      continue;
    }
    char line[160];
    std::snprintf(line, sizeof line, "grade %.2f, %zu edges, %zu corners, %zu odd, %s, difficulty %.3f",
                  static_cast<double>(grade), level->paths.size(), level->corners.size(),
                  LevelGraph::OddCorners(*level).size(), level->useSpline ? "spline" : "straight",
                  static_cast<double>(LevelGraph::Difficulty(*level)));
    io.out << path.string() << ": " << line << '\n';
  }
  return failures > 0 ? kExitProblems : kExitOk;
}
