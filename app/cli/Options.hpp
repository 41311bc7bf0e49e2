#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace oneline {

struct Options {
  bool headless = false;
  bool fullscreen = false;
  bool help = false;
  std::filesystem::path script;
  std::filesystem::path dataDir;
  std::string level;  // --level: a catalogue position from 1, or the figure file an entry names
  std::filesystem::path catalogue;
  std::filesystem::path settings;
  std::filesystem::path ads;
  std::filesystem::path state;
  std::filesystem::path screenshotDir;
  std::filesystem::path frameLog;  // the window: one JSON line per frame
  std::optional<unsigned> seed;
  int scene = 0;
  std::optional<int> memoryMb;
  int screenshotWidth = 540, screenshotHeight = 960;
  int windowWidth = 540, windowHeight = 960;
  bool quiet = false;
  std::optional<std::string> remoteConfig;  // an http(s):// or file:// address
  std::optional<bool> consentAcceptAll;     // --consent accept (true) or reject (false)
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace oneline
