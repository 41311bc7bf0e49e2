#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Services of the running application: the browser, the front end's notifications, the data folder,
// quitting. Main thread only.
class Application {
 public:
  Application() = delete;

  // Opens an http:// or https:// address in the desktop's browser (xdg-open, started without a shell and
  // without waiting for it). Anything else is refused with a logged error. True when the address was
  // handed to the opener.
  static bool OpenURL(const std::string& url);
  // Whether OpenURL would accept the address: an http or https scheme (any case), a host, and only
  // printable ASCII without spaces.
  static bool IsOpenableUrl(std::string_view url);
  // Replaces how accepted addresses are launched (tests watch the calls); an empty function restores
  // xdg-open.
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);
  // The desktop launcher itself; false when xdg-open could not be started.
  static bool LaunchWithXdgOpen(const std::string& url);

  // The front end reports memory pressure here; subscribers run in subscription order.
  static int SubscribeLowMemory(std::function<void()> handler);
  static bool UnsubscribeLowMemory(int token);
  static void RaiseLowMemory();

  // The front end reports the app going to the background (true) and coming back (false).
  static int SubscribePause(std::function<void(bool paused)> handler);
  static bool UnsubscribePause(int token);
  static void RaisePause(bool paused);

  // The folder for the preference store and event logs; DefaultDataDirectory() until set (an empty path
  // goes back to it).
  static std::filesystem::path dataPath();
  static void SetDataPath(std::filesystem::path path);
  // $XDG_DATA_HOME/oneline when that is an absolute path, else ~/.local/share/oneline.
  static std::filesystem::path DefaultDataDirectory();

  // Asks the front end to end the run after the current frame.
  static void Quit(int exitCode = 0);
  static bool QuitRequested();
  static int QuitExitCode();
  static void CancelQuit();
};

class SystemInfo {
 public:
  SystemInfo() = delete;

  // Total memory of the machine in megabytes (MemTotal of /proc/meminfo), or the override; 0 when unknown.
  static int systemMemorySize();
  // Pretends the machine has mb megabytes (--memory-mb). mb must be positive.
  static bool OverrideMemory(int mb);
  static void ClearMemoryOverride();
  // Megabytes from the text of /proc/meminfo; nothing when MemTotal is missing or unreadable.
  static std::optional<int> ParseMemTotalMb(std::string_view meminfo);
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
