#pragma once
#include <random>

#include "engine/FileSystemServices.hpp"

namespace engine {

// File services from the standard library alone, for wherever no platform installed its own.
// Type and size are checked before a file is opened rather than on the open file, temporary files
// are created exclusively (fopen "x") and get mode 0600 before any byte is written, and the lock
// guards a folder against other users in this process only: the standard library has no lock
// between processes.
class StandardFileSystem final : public FileSystemServices {
 public:
  Expected<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) override;
  Expected<bool> WriteFileAtomically(const std::filesystem::path& path, std::string_view data) override;
  Expected<std::unique_ptr<AppendFile>> OpenForAppend(const std::filesystem::path& path) override;
  Expected<bool> CreatePrivateDirectory(const std::filesystem::path& path) override;
  Expected<bool> CreatePrivateFile(const std::filesystem::path& path) override;
  FileLockAttempt LockExclusively(const std::filesystem::path& file) override;

 private:
  // For temporary files' names, not for the game's draws: these must differ from one process to the next.
  std::mt19937 names_{std::random_device{}()};
};

}  // namespace engine
