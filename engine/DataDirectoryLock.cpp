#include "engine/DataDirectoryLock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {

Expected<std::unique_ptr<DataDirectoryLock>> DataDirectoryLock::Acquire(const std::filesystem::path& dataDir) {
  using R = Expected<std::unique_ptr<DataDirectoryLock>>;
  std::filesystem::path file = dataDir / kFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd < 0) return R::Error(file.string() + ": cannot open the lock file: " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
      return R::Error(dataDir.string() + " is in use by another copy of the game (it holds " + file.string() +
                      "); close that one, or give this one its own --data-dir");
    return R::Error(file.string() + ": cannot lock: " + std::strerror(error));
  }
  return R(std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd)));
}

DataDirectoryLock::~DataDirectoryLock() { ::close(fd_); }

}  // namespace engine
