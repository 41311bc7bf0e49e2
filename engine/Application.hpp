#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PlatformServices.hpp"

namespace engine {

// Services of the running application: the platform (browser, memory, data folder), the front end's
// notifications, quitting. The platform is the front end's; the rest belongs to the run (RunState).
// Main thread only.
class Application {
 public:
  Application() = delete;

  // The system this run is on; not owned, installed by the front end for as long as it lives (nullptr
  // removes it). Without one nothing is opened, memory is unknown and data goes to ./oneline-data.
  static void SetPlatform(PlatformServices* platform);
  static PlatformServices* platform();

  // Opens an http:// or https:// address in the system's browser through the platform. Anything else
  // is refused with a logged error. True when the address was handed on.
  static bool OpenURL(const std::string& url);
  // Whether OpenURL would accept the address: an http or https scheme (any case), a host, and only
  // printable ASCII without spaces.
  static bool IsOpenableUrl(std::string_view url);

  // The front end reports memory pressure here; subscribers run in subscription order.
  static int SubscribeLowMemory(std::function<void()> handler);
  static bool UnsubscribeLowMemory(int token);
  static void RaiseLowMemory();

  // The app going to the background (true) and coming back (false), as the front end reports it to
  // Host::Event; components hear it through OnPause.
  static int SubscribePause(std::function<void(bool paused)> handler);
  static bool UnsubscribePause(int token);
  static void RaisePause(bool paused);

  // The folder for the preference store and event logs; DefaultDataDirectory() until set (an empty path
  // goes back to it).
  static std::filesystem::path dataPath();
  static void SetDataPath(std::filesystem::path path);
  // The platform's default folder; ./oneline-data without a platform.
  static std::filesystem::path DefaultDataDirectory();

  // Asks the front end to end the run after the current frame.
  static void Quit(int exitCode = 0);
  static bool QuitRequested();
  static int QuitExitCode();
  static void CancelQuit();
};

// Installs a platform for as long as it lives and puts the one before back.
class ScopedPlatform {
 public:
  explicit ScopedPlatform(PlatformServices& platform) : previous_(Application::platform()) {
    Application::SetPlatform(&platform);
  }
  ~ScopedPlatform() { Application::SetPlatform(previous_); }
  ScopedPlatform(const ScopedPlatform&) = delete;
  ScopedPlatform& operator=(const ScopedPlatform&) = delete;

 private:
  PlatformServices* previous_;
};

class SystemInfo {
 public:
  SystemInfo() = delete;

  // Total memory of the machine in megabytes as the platform reports it (read once per platform), or
  // the override; 0 when unknown.
  static int systemMemorySize();
  // Pretends the machine has mb megabytes (--memory-mb); 0 pretends the size is unknown. mb must not
  // be negative.
  static bool OverrideMemory(int mb);
  static void ClearMemoryOverride();
};

class QualitySettings {
 public:
  QualitySettings() = delete;

  static const std::vector<std::string>& names();
  // Clamped to the presets; 0 is the lowest.
  static void SetQualityLevel(int level);
  static int GetQualityLevel();
};

class Resources {
 public:
  Resources() = delete;

  // Asks every registered cache (textures, clips, ...) to drop what nothing references.
  static void UnloadUnusedAssets();
  static int unloadUnusedAssetsCount();
  static int SubscribeUnloadUnused(std::function<void()> handler);
  static bool UnsubscribeUnloadUnused(int token);
};

}  // namespace engine
