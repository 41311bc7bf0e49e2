/*
 * Splits a command's raw arguments by the names the command accepts, and converts text to numbers.
 * Parse stops at the first argument it cannot place and returns a message without the command's
 * name, which the caller puts in front.
 */
#include "ToolArgs.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <utility>

std::optional<std::string> ToolArgs::Option(std::string_view name) const {
  // The map compares with std::less<>, so a string_view can be looked up without building a
  // string.
  auto it = options.find(name);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

engine::Expected<ToolArgs> ToolArgs::Parse(const std::vector<std::string>& args,
                                           std::initializer_list<std::string_view> valued,
                                           std::initializer_list<std::string_view> switchNames) {
  using Result = engine::Expected<ToolArgs>;
  ToolArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" or "--" counts as a positional, while "-x" or "-5" is refused as an unknown
    // option.
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0 || arg == "--") {
      if (arg.size() > 1 && arg[0] == '-' && arg != "-") return Result::Error("unknown option '" + arg + "'");
      parsed.positional.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2), value;
    bool hasValue = false;
    // Only the first '=' splits, so "--out=a=b" gives the value "a=b"; "--out=" gives an empty
    // value that still counts as given.
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      hasValue = true;
    }
    if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
      if (!hasValue) {
        if (i + 1 >= args.size()) return Result::Error("option '--" + name + "' needs a value");
        // Steps past the value so the loop does not read it as an argument. It is taken whatever
        // it looks like, so "--seed -5" stores "-5".
        value = args[++i];
      }
      // When an option is repeated, the last value wins.
      parsed.options[name] = value;
    } else if (std::find(switchNames.begin(), switchNames.end(), name) != switchNames.end() && !hasValue) {
      // A switch written with a value, such as "--hint=1", fails the test above and is reported as
      // unknown.
      parsed.switches.insert(name);
    } else {
      return Result::Error("unknown option '" + arg + "'");
    }
  }
  return parsed;
}

std::optional<long long> ParseInteger(std::string_view text) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so "12x" leaves `end` short of the
  // text's end; a number too large sets `ec`.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // strtof needs a terminating null, which a string_view does not promise.
  std::string copy(text);
  char* end = nullptr;
  float value = std::strtof(copy.c_str(), &end);
  // A number too large for a float, such as "1e99", comes back as infinity and is refused here
  // along with "nan".
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::vector<std::string>> ParseLevelFiles(const std::vector<std::string>& args, std::string_view command,
                                                        std::ostream& err) {
  auto parsed = ToolArgs::Parse(args, {}, {});
  if (!parsed) {
    err << "oneline-levels " << command << ": " << parsed.error() << '\n';
    return std::nullopt;
  }
  if (parsed->positional.empty()) {
    err << "oneline-levels " << command << ": name at least one level file or catalogue\n";
    return std::nullopt;
  }
  return std::move(parsed->positional);
}
