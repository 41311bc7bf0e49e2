#pragma once
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Expected.hpp"

// A command's arguments split into positionals, options with a value ("--seed 4" or "--seed=4") and
// switches ("--hint"). Anything else starting with "--" is an error.
struct ToolArgs {
  std::vector<std::string> positional;
  std::map<std::string, std::string, std::less<>> options;
  std::set<std::string, std::less<>> switches;

  bool Has(std::string_view name) const { return switches.contains(name); }
  std::optional<std::string> Option(std::string_view name) const;

  static engine::Expected<ToolArgs> Parse(const std::vector<std::string>& args,
                                          std::initializer_list<std::string_view> valued,
                                          std::initializer_list<std::string_view> switchNames);
};

// The level files and catalogues of a command that takes nothing else; empty after saying on `err`,
// as "oneline-levels COMMAND: ...", what is wrong (an option, or no file at all).
std::optional<std::vector<std::string>> ParseLevelFiles(const std::vector<std::string>& args, std::string_view command,
                                                        std::ostream& err);

// Whole-string numbers; nullopt for anything else ("12x", "", "nan").
std::optional<long long> ParseInteger(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
