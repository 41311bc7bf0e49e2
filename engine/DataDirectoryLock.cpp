/*
 * Claims a data folder by locking a file inside it, and returns either an object that owns the
 * lock or a message saying why there is none.
 */
#include "engine/DataDirectoryLock.hpp"

#include <string>

namespace engine {

Expected<std::unique_ptr<DataDirectoryLock>> DataDirectoryLock::Acquire(const std::filesystem::path& dataDir) {
  using R = Expected<std::unique_ptr<DataDirectoryLock>>;
  std::filesystem::path file = dataDir / kFileName;
  FileLockAttempt attempt = FileSystemServices::Current().LockExclusively(file);
  if (attempt.heldElsewhere)
    return R::Error(dataDir.string() + " is in use by another copy of the game (it holds " + file.string() +
                    "); close that one, or give this one its own --data-dir");
  if (!attempt.lock) return R::Error(attempt.error);
  // The constructor is private, so make_unique could not call it.
  return R(std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(std::move(attempt.lock))));
}

DataDirectoryLock::~DataDirectoryLock() = default;

}  // namespace engine
