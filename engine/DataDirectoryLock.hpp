#pragma once
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/Expected.hpp"
#include "engine/FileSystemServices.hpp"

namespace engine {

// One process at a time owns a data directory: it holds an exclusive lock on "oneline.lock" in it for
// as long as it runs. The lock goes with the process, however it ends, so a crash leaves none behind.
class DataDirectoryLock {
 public:
  static constexpr const char* kFileName = "oneline.lock";
  // Fails at once, naming the folder, when another process holds it.
  static Expected<std::unique_ptr<DataDirectoryLock>> Acquire(const std::filesystem::path& dataDir);
  ~DataDirectoryLock();
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

 private:
  explicit DataDirectoryLock(std::unique_ptr<FileLock> lock) : lock_(std::move(lock)) {}
  std::unique_ptr<FileLock> lock_;
};

}  // namespace engine
