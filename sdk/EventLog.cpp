#include "sdk/EventLog.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/Application.hpp"
#include "engine/FileIo.hpp"
#include "engine/Log.hpp"

namespace sdk {
namespace {

// The file is opened close-on-exec and private to the user: no launched browser inherits it.
struct OpenLog {
  std::filesystem::path path;
  int fd = -1;
  std::filesystem::path failedPath;  // reported once
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

OpenLog& State() {
  static OpenLog log;
  return log;
}

}  // namespace

std::filesystem::path EventLog::Path() { return engine::Application::dataPath() / kFileName; }

bool EventLog::Append(std::string_view sdkName, std::string_view event, const engine::Json& params) {
  auto& log = State();
  auto path = Path();
  if (log.fd < 0 || log.path != path) {
    log.Close();
    engine::CreatePrivateDirectory(path.parent_path());
    log.fd = engine::OpenForAppend(path);
    log.path = path;
  }
  if (log.fd < 0) {
    if (log.failedPath != path) {
      engine::Debug::LogError("Cannot write analytics events to " + path.string());
      log.failedPath = path;
    }
    return false;
  }
  engine::Json line{{"sdk", std::string(sdkName)},
                    {"event", std::string(event)},
                    {"params", params.is_null() ? engine::Json::object() : params}};
  return WriteAll(log.fd, line.dump(-1, ' ', false, engine::Json::error_handler_t::replace) + '\n');
}

void EventLog::Close() {
  auto& log = State();
  log.Close();
  log.path.clear();
  log.failedPath.clear();
}

}  // namespace sdk
