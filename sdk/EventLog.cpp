/*
 * Appends analytics events as JSON lines, keeping one open file handle in the current run's state.
 * Append reopens the file whenever the data directory's path differs from the one last used, so a
 * change of directory is followed without a call to Close.
 */
#include "sdk/EventLog.hpp"

#include <memory>
#include <string>

#include "engine/Application.hpp"
#include "engine/FileIo.hpp"
#include "engine/Log.hpp"
#include "sdk/StandIns.hpp"

namespace sdk {
namespace {

// The file is opened close-on-exec and private to the user: no launched browser inherits it.
struct OpenLog {
  std::filesystem::path path;
  std::unique_ptr<engine::AppendFile> file;
  std::filesystem::path failedPath;  // reported once
  void Close() { file.reset(); }
};

OpenLog& State() { return StandIns::Current().Of<OpenLog>(); }

}  // namespace

std::filesystem::path EventLog::Path() { return engine::Application::dataPath() / kFileName; }

bool EventLog::Append(std::string_view sdkName, std::string_view event, const engine::Json& params) {
  auto& log = State();
  auto path = Path();
  std::string why;
  // After a failed open the handle stays null, so the next event tries the open again even though
  // the path is unchanged.
  if (!log.file || log.path != path) {
    log.Close();
    engine::CreatePrivateDirectory(path.parent_path());
    auto opened = engine::OpenForAppend(path);
    if (opened)
      log.file = std::move(*opened);
    else
      why = opened.error();
    log.path = path;
  }
  if (!log.file) {
    // Retries on the same path fail silently after the first report; a different path, or Close
    // clearing failedPath, allows a new one.
    if (log.failedPath != path) {
      engine::Debug::LogError("Cannot write analytics events to " + path.string() +
                              (why.empty() ? "" : " (" + why + ")"));
      log.failedPath = path;
    }
    return false;
  }
  engine::Json line{{"sdk", std::string(sdkName)},
                    {"event", std::string(event)},
                    {"params", params.is_null() ? engine::Json::object() : params}};
  return log.file->Append(engine::DumpJson(line) + '\n');
}

void EventLog::Close() {
  auto& log = State();
  log.Close();
  log.path.clear();
  log.failedPath.clear();
}

}  // namespace sdk
