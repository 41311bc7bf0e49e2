#pragma once
#include <filesystem>
#include <string_view>

#include "engine/Json.hpp"

namespace sdk {

// The analytics stand-ins' delivery: each event becomes one line of events.jsonl in the data directory,
//   {"sdk":"<sdk>","event":"<event>","params":{...}}
// written in append mode and flushed at once, so a crash loses nothing already reported.
class EventLog {
 public:
  EventLog() = delete;

  static constexpr const char* kFileName = "events.jsonl";

  // False when the file could not be written; the failure is logged once per file.
  static bool Append(std::string_view sdkName, std::string_view event, const engine::Json& params);
  // events.jsonl under the current data directory.
  static std::filesystem::path Path();
  // Closes the open file; the next event opens it again (under the data directory of that moment).
  static void Close();
};

}  // namespace sdk
