#pragma once
#include <optional>
#include <string_view>

#include "engine/PlatformServices.hpp"

namespace oneline::platform {

// The desktop's system services on Linux and other POSIX systems.
class PosixPlatform : public engine::PlatformServices {
 public:
  // xdg-open, started without a shell and not waited for. False when it could not be started.
  bool OpenUrl(const std::string& url) override;
  // MemTotal of /proc/meminfo.
  int TotalMemoryMb() override;
  // $XDG_DATA_HOME/oneline when that is an absolute path, else ~/.local/share/oneline (the home folder
  // from $HOME or the password database), else ./oneline-data.
  std::filesystem::path DefaultDataDirectory() override;

  // Megabytes from the text of /proc/meminfo; nothing when MemTotal is missing or unreadable.
  static std::optional<int> ParseMemTotalMb(std::string_view meminfo);
};

}  // namespace oneline::platform
