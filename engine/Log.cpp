/*
 * Sends each log line to stderr, to an optional sink and to an in-memory record, all fed by Write.
 * The three public log calls only choose the level. The query methods read the same shared state,
 * so they see what was written since the record was last cleared or trimmed.
 */
#include "engine/Log.hpp"

#include <algorithm>
#include <iostream>

namespace engine {
namespace {
struct LogState {
  std::vector<LogLine> record;
  bool quiet = false;
  std::function<void(LogLevel, std::string_view)> sink;
};
LogState& State() {
  static LogState s;
  return s;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    default:
      return "";
  }
}
// The record is for tests and the headless state; bound it so a long session cannot grow without end.
constexpr size_t kMaxRecord = 100000;
}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  // Quiet silences stderr only; the sink and the record still get the line.
  if (!s.quiet) std::cerr << "[oneline] " << Prefix(level) << text << '\n';
  if (s.sink) s.sink(level, text);
  // At 100000 lines the oldest 50000 go in one erase, so the costly shift of the remainder is
  // rare; the push below then leaves 50001.
  if (s.record.size() >= kMaxRecord) s.record.erase(s.record.begin(), s.record.begin() + kMaxRecord / 2);
  s.record.push_back({level, std::string(text)});
}

// This is the live record, not a copy: later writes and ClearRecord change it under the caller.
const std::vector<LogLine>& Debug::Record() { return State().record; }

std::vector<std::string> Debug::RecordTexts() {
  std::vector<std::string> out;
  for (auto& l : State().record) out.push_back(l.text);
  return out;
}

bool Debug::Contains(std::string_view text) { return Count(text) > 0; }

int Debug::Count(std::string_view text) {
  auto& r = State().record;
  // Matches whole lines exactly, at whatever level; a substring does not count.
  return int(std::count_if(r.begin(), r.end(), [&](const LogLine& l) { return l.text == text; }));
}

void Debug::ClearRecord() { State().record.clear(); }
void Debug::SetQuiet(bool quiet) { State().quiet = quiet; }
void Debug::SetSink(std::function<void(LogLevel, std::string_view)> sink) { State().sink = std::move(sink); }

}  // namespace engine
