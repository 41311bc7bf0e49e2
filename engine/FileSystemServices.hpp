#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Expected.hpp"

namespace engine {

// A file opened for appending; closed when destroyed.
class AppendFile {
 public:
  virtual ~AppendFile() = default;
  // Writes all of `data` at the end of the file; false when the system refused part of it.
  virtual bool Append(std::string_view data) = 0;
};

// An exclusive hold on a lock file; let go when destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

struct FileLockAttempt {
  std::unique_ptr<FileLock> lock;  // null when the attempt failed
  bool heldElsewhere = false;      // failed because someone else holds it
  std::string error;               // why it failed otherwise, naming the file
};

// How the engine's files reach the system. The front end installs one (FileSystemServices::Install):
// the POSIX one on the desktop, a browser's own storage there. Without one, StandardFileSystem does
// the same with the standard library alone. The contracts are those of engine/FileIo.hpp.
class FileSystemServices {
 public:
  virtual ~FileSystemServices() = default;

  virtual Expected<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) = 0;
  virtual Expected<bool> WriteFileAtomically(const std::filesystem::path& path, std::string_view data) = 0;
  // Creates the file with mode 0600 when missing.
  virtual Expected<std::unique_ptr<AppendFile>> OpenForAppend(const std::filesystem::path& path) = 0;
  virtual Expected<bool> CreatePrivateDirectory(const std::filesystem::path& path) = 0;
  // Creates an empty file with mode 0600 where none is, never through a link.
  virtual Expected<bool> CreatePrivateFile(const std::filesystem::path& path) = 0;
  // Creates the lock file (0600, not through a link) when missing and takes it without waiting.
  virtual FileLockAttempt LockExclusively(const std::filesystem::path& file) = 0;

  // Not owned; nullptr goes back to StandardFileSystem. Main thread only, before files are used.
  static void Install(FileSystemServices* services);
  // The installed services, or the standard library's.
  static FileSystemServices& Current();
  static FileSystemServices* installed();
};

// Installs file services for as long as it lives and puts the ones before back.
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystemServices& services) : previous_(FileSystemServices::installed()) {
    FileSystemServices::Install(&services);
  }
  ~ScopedFileSystem() { FileSystemServices::Install(previous_); }
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  FileSystemServices* previous_;
};

}  // namespace engine
