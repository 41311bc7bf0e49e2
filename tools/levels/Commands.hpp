#pragma once
#include <iosfwd>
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

int RunValidate(const CommandArgs& args, ToolIo io);
int RunSolve(const CommandArgs& args, ToolIo io);
int RunGenerate(const CommandArgs& args, ToolIo io);
int RunStats(const CommandArgs& args, ToolIo io);
int RunRender(const CommandArgs& args, ToolIo io);
int RunSmooth(const CommandArgs& args, ToolIo io);
int RunOrder(const CommandArgs& args, ToolIo io);
int RunCourse(const CommandArgs& args, ToolIo io);
