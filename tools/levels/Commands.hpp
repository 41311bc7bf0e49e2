#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Subcommands of oneline-levels. Each takes its own arguments (without the command name) and returns
// the process exit code. The table of commands is in main.cpp.

inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1;
inline constexpr int kExitUsage = 2;

struct ToolIo {
  std::ostream& out;
  std::ostream& err;
};

using CommandArgs = std::vector<std::string>;
using CommandFunction = int (*)(const CommandArgs& args, ToolIo io);

struct Command {
  std::string_view name;
  std::string_view synopsis;
  std::string_view description;
  CommandFunction run;
};

// The one catalogue a command such as order or course takes (its name in messages): loaded, or
// nullopt with `exit` set after saying what is wrong (usage on io.err, the file's problem on io.out).
struct ContentFile;
std::optional<ContentFile> LoadOneCatalogue(const CommandArgs& args, std::string_view command, ToolIo io, int& exit);

int RunValidate(const CommandArgs& args, ToolIo io);
int RunSolve(const CommandArgs& args, ToolIo io);
int RunGenerate(const CommandArgs& args, ToolIo io);
int RunStats(const CommandArgs& args, ToolIo io);
int RunRender(const CommandArgs& args, ToolIo io);
int RunSmooth(const CommandArgs& args, ToolIo io);
int RunOrder(const CommandArgs& args, ToolIo io);
int RunCourse(const CommandArgs& args, ToolIo io);
