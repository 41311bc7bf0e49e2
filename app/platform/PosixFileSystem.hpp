#pragma once
#include "engine/FileSystemServices.hpp"

namespace oneline::platform {

// The engine's files on Linux and other POSIX systems: every descriptor close-on-exec, the type and
// size of a file checked on the open descriptor (a FIFO never blocks the read), temporary files from
// mkostemp, private modes given at creation, and flock for the data directory, which the kernel lets
// go however the process ends.
class PosixFileSystem final : public engine::FileSystemServices {
 public:
  engine::Expected<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) override;
  engine::Expected<bool> WriteFileAtomically(const std::filesystem::path& path, std::string_view data) override;
  engine::Expected<std::unique_ptr<engine::AppendFile>> OpenForAppend(const std::filesystem::path& path) override;
  engine::Expected<bool> CreatePrivateDirectory(const std::filesystem::path& path) override;
  engine::Expected<bool> CreatePrivateFile(const std::filesystem::path& path) override;
  engine::FileLockAttempt LockExclusively(const std::filesystem::path& file) override;
};

}  // namespace oneline::platform
