/*
 * Finds the running executable's folder and chooses between installed data and the build's own
 * folders.
 */
#include "app/platform/ShippedData.hpp"

#include <system_error>

namespace oneline::platform {

std::filesystem::path ExecutableDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path();
}

ShippedData FindShippedData(const std::filesystem::path& exeDir, const std::filesystem::path& installedRelative,
                            const std::filesystem::path& buildSource, const std::filesystem::path& buildSounds) {
  std::error_code ec;
  if (!exeDir.empty() && !installedRelative.empty()) {
    // Resolves ".." as text only: /opt/game/bin with ../share/oneline gives
    // /opt/game/share/oneline.
    auto root = (exeDir / installedRelative).lexically_normal();
    if (std::filesystem::is_regular_file(root / "settings.json", ec)) {
      ShippedData found{root, {}, true};
      // An installed copy without sounds leaves the path empty; the build's sounds are not mixed
      // in.
      if (std::filesystem::is_directory(root / "sounds", ec)) found.sounds = root / "sounds";
      return found;
    }
  }
  // The build source is returned unchecked, so a missing folder shows only when it is read.
  ShippedData built{buildSource, {}, false};
  if (!buildSounds.empty() && std::filesystem::is_directory(buildSounds, ec)) built.sounds = buildSounds;
  return built;
}

}  // namespace oneline::platform
