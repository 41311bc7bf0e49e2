#include "sdk/EventLog.hpp"

#include <fstream>
#include <string>

#include "engine/Application.hpp"
#include "engine/Log.hpp"

namespace sdk {
namespace {

struct OpenLog {
  std::filesystem::path path;
  std::ofstream out;
  std::filesystem::path failedPath;  // reported once
};

OpenLog& State() {
  static OpenLog log;
  return log;
}

}  // namespace

std::filesystem::path EventLog::Path() { return engine::Application::dataPath() / kFileName; }

bool EventLog::Append(std::string_view sdkName, std::string_view event, const engine::Json& params) {
  auto& log = State();
  auto path = Path();
  if (!log.out.is_open() || log.path != path) {
    log.out.close();
    log.out.clear();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    log.out.open(path, std::ios::out | std::ios::app);
    log.path = path;
  }
  if (!log.out) {
    if (log.failedPath != path) {
      engine::Debug::LogError("Cannot write analytics events to " + path.string());
      log.failedPath = path;
    }
    log.out.close();
    return false;
  }
  engine::Json line{{"sdk", std::string(sdkName)},
                    {"event", std::string(event)},
                    {"params", params.is_null() ? engine::Json::object() : params}};
  log.out << line.dump(-1, ' ', false, engine::Json::error_handler_t::replace) << '\n';
  log.out.flush();
  return bool(log.out);
}

void EventLog::Close() {
  auto& log = State();
  log.out.close();
  log.out.clear();
  log.path.clear();
  log.failedPath.clear();
}

}  // namespace sdk
