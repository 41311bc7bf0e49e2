/*
 * Stands in for the system services: requested addresses are kept in order, without a check, and
 * other questions go to the machine's platform.
 */
#include "app/platform/RecordingPlatform.hpp"

#include "engine/Log.hpp"

namespace oneline::platform {

bool RecordingPlatform::OpenUrl(const std::string& url) {
  openedUrls_.push_back(url);
  engine::Debug::Log("headless: would open " + url);
  // Callers see a successful launch.
  return true;
}

// 0 also is PosixPlatform's answer when the size is unknown.
int RecordingPlatform::TotalMemoryMb() { return machine_ ? machine_->TotalMemoryMb() : 0; }

std::filesystem::path RecordingPlatform::DefaultDataDirectory() {
  return machine_ ? machine_->DefaultDataDirectory() : std::filesystem::path("oneline-data");
}

}  // namespace oneline::platform
