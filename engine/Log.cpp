#include "engine/Log.hpp"

#include <algorithm>
#include <iostream>

#include "engine/RunState.hpp"

namespace engine {
namespace {
// The front end's: whether lines go to stderr, and where else they go.
struct Output {
  bool quiet = false;
  std::function<void(LogLevel, std::string_view)> sink;
};
Output& Out() {
  static Output o;
  return o;
}
// The run's lines. A run's record starts with what was logged while no run was installed (the front
// end's lines before the game was made), so the run shows them and the next run does not.
struct Record {
  std::vector<LogLine> lines;
  bool adopted = false;
};
std::vector<LogLine>& Lines() {
  RunState* run = RunState::installed();
  if (!run) return RunState::Outside().Of<Record>().lines;
  Record& r = run->Of<Record>();
  if (!r.adopted) {
    r.adopted = true;
    auto& before = RunState::Outside().Of<Record>().lines;
    r.lines.insert(r.lines.begin(), std::make_move_iterator(before.begin()), std::make_move_iterator(before.end()));
    before.clear();
  }
  return r.lines;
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
  auto& out = Out();
  if (!out.quiet) std::cerr << "[oneline] " << Prefix(level) << text << '\n';
  if (out.sink) out.sink(level, text);
  auto& lines = Lines();
  if (lines.size() >= kMaxRecord) lines.erase(lines.begin(), lines.begin() + kMaxRecord / 2);
  lines.push_back({level, std::string(text)});
}

const std::vector<LogLine>& Debug::Record() { return Lines(); }

std::vector<std::string> Debug::RecordTexts() {
  std::vector<std::string> out;
  for (auto& l : Lines()) out.push_back(l.text);
  return out;
}

bool Debug::Contains(std::string_view text) { return Count(text) > 0; }

int Debug::Count(std::string_view text) {
  auto& r = Lines();
  return int(std::count_if(r.begin(), r.end(), [&](const LogLine& l) { return l.text == text; }));
}

void Debug::ClearRecord() { Lines().clear(); }
void Debug::SetQuiet(bool quiet) { Out().quiet = quiet; }
void Debug::SetSink(std::function<void(LogLevel, std::string_view)> sink) { Out().sink = std::move(sink); }

}  // namespace engine
