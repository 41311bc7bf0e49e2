#pragma once
#include <filesystem>
#include <string>

namespace engine {

// What the engine needs from the system it runs on. The front end installs one implementation
// (Application::SetPlatform): the desktop's POSIX one, the headless runner's recording one, a
// browser's own. Pause and resume come the other way, from the front end through Host::Event.
class PlatformServices {
 public:
  virtual ~PlatformServices() = default;
  // Starts the system's browser on an address Application::OpenURL has already checked (http or
  // https, printable, no spaces), without a shell and without waiting. True when it was handed on.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Total memory of the machine in megabytes; 0 when unknown.
  virtual int TotalMemoryMb() = 0;
  // Where the preference store and event logs live unless the player names a folder.
  virtual std::filesystem::path DefaultDataDirectory() = 0;
};

}  // namespace engine
