#pragma once
#include <filesystem>
#include <string>

namespace oneline::platform {

// Where the game's shipped files (levels/, settings.json, sounds/) are read from.
struct ShippedData {
  std::filesystem::path root;    // holds levels/ and settings.json
  std::filesystem::path sounds;  // the synthesized clips; empty when there are none
  bool installed = false;        // true: the installed copy beside the executable
};

// The folder of the running executable, or empty when the system does not say.
std::filesystem::path ExecutableDirectory();

// An installed game keeps its data at `exeDir / installedRelative` (e.g. ../share/oneline); that
// copy wins when it holds a settings.json. Otherwise the build's own folders are used, so a game run
// from its build tree reads the source tree's levels and the build's sounds.
ShippedData FindShippedData(const std::filesystem::path& exeDir, const std::filesystem::path& installedRelative,
                            const std::filesystem::path& buildSource, const std::filesystem::path& buildSounds);

}  // namespace oneline::platform
