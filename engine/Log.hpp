#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The debug log: every line to stderr (unless quiet), to an optional sink, and to the run's in-memory
// record (see RunState), which starts with the lines logged before the run was installed.
class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static const std::vector<LogLine>& Record();
  static std::vector<std::string> RecordTexts();
  static bool Contains(std::string_view text);
  static int Count(std::string_view text);
  static void ClearRecord();
  static void SetQuiet(bool quiet);
  // A front end may add a sink (a log file on the desktop).
  static void SetSink(std::function<void(LogLevel, std::string_view)> sink);
};

}  // namespace engine
