#pragma once
#include <filesystem>
#include <string>

namespace oneline {

// The data folder of a scripted run (headless or in the window) given no --data-dir: a fresh private folder under $TMPDIR (or
// /tmp), removed with everything in it when the run ends. A scripted run presses buttons and writes
// progress, so it never touches the player's own data unless asked to.
class ScratchDataDir {
 public:
  // Empty path() and a message in `error` when no folder could be made.
  explicit ScratchDataDir(std::string& error);
  ~ScratchDataDir();
  ScratchDataDir(const ScratchDataDir&) = delete;
  ScratchDataDir& operator=(const ScratchDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace oneline
