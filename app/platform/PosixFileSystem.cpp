/*
 * Implements the engine's file services on raw POSIX calls. Except in CreatePrivateFile, a new
 * descriptor goes straight into an Fd guard, so an early error return closes it; on success it is
 * closed, or released into the PosixAppendFile or PosixFileLock handed to the caller. Checks of
 * type and size come after the open and work on the descriptor, so they describe the very file
 * that is then used. Error text is taken from errno before cleanup calls can overwrite it.
 */
#include "app/platform/PosixFileSystem.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

namespace oneline::platform {

using engine::Expected;

namespace {

// Sole owner of a descriptor. It can be neither copied nor moved, since two owners would close the
// same number twice; release() is the way to pass ownership on, and leaves -1 so the destructor
// does nothing.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Reads errno, so call it straight after the failing call.
std::string Reason() { return std::strerror(errno); }

// A write may take only part of the data, so the loop drops what was accepted and goes on with the
// rest. An interrupted call is retried; a return of 0 counts as failure, which keeps the loop from
// spinning.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Why an open file is not one to write in (a FIFO, a device, a folder), or nothing.
std::optional<std::string> NotRegular(int fd, const std::filesystem::path& path) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return path.string() + ": " + Reason();
  if (!S_ISREG(st.st_mode)) return path.string() + ": not a regular file";
  return std::nullopt;
}

class PosixAppendFile final : public engine::AppendFile {
 public:
  explicit PosixAppendFile(int fd) : fd_(fd) {}
  bool Append(std::string_view data) override { return WriteAll(fd_.get(), data); }

 private:
  Fd fd_;
};

// Holds the lock simply by keeping the descriptor open; destroying the object closes it, and the
// kernel then drops the flock.
class PosixFileLock final : public engine::FileLock {
 public:
  explicit PosixFileLock(int fd) : fd_(fd) {}

 private:
  Fd fd_;
};

}  // namespace

Expected<std::string> PosixFileSystem::ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  using R = Expected<std::string>;
  // Non-blocking so that opening a FIFO returns at once; the type check below then refuses it.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return R::Error(path.string() + ": cannot be read");
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return R::Error(path.string() + ": cannot be read: " + Reason());
  if (!S_ISREG(st.st_mode)) return R::Error(path.string() + ": not a regular file");
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    return R::Error(path.string() + ": " + std::to_string(st.st_size) + " bytes is more than the limit of " +
                    std::to_string(maxBytes) + " bytes");
  // The spare byte lets a file of unchanged size reach end of file without growing the buffer.
  // With maxBytes 100 and a 40-byte file the buffer is 41; if the file grows it becomes 82, then
  // 101, and filling all 101 proves the limit is passed.
  std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) {  // the file grew while being read
      if (got > maxBytes)
        return R::Error(path.string() + ": more than the limit of " + std::to_string(maxBytes) + " bytes");
      text.resize(std::min(maxBytes + 1, text.size() * 2));
    }
    ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return R::Error(path.string() + ": cannot be read: " + Reason());
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  return text;
}

Expected<bool> PosixFileSystem::WriteFileAtomically(const std::filesystem::path& path, std::string_view data) {
  using R = Expected<bool>;
  // The temporary file sits beside the target because rename cannot cross file systems: "a/b.json"
  // is first written as "a/.b.json.tmp-" plus six generated characters.
  std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  // mkostemp creates the name exclusively (O_EXCL) with mode 0600.
  Fd fd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (fd.get() < 0)
    return R::Error(path.string() + ": cannot be written: " + Reason() + " (in " + folder.string() + ")");
  // The data is flushed before the rename, so the target's name is not switched to contents still
  // waiting to be written.
  bool ok = WriteAll(fd.get(), data) && ::fsync(fd.get()) == 0;
  std::string reason = ok ? "" : Reason();
  // Closed by hand because close can report a write error too, which the destructor would ignore.
  // An earlier failure keeps its own reason.
  if (::close(fd.release()) != 0 && ok) {
    ok = false;
    reason = Reason();
  }
  if (!ok) {
    ::unlink(pattern.c_str());
    return R::Error(path.string() + ": write failed: " + reason);
  }
  if (::rename(pattern.c_str(), path.c_str()) != 0) {
    std::string why = Reason();
    ::unlink(pattern.c_str());
    return R::Error(path.string() + ": cannot be replaced: " + why);
  }
  return true;
}

Expected<std::unique_ptr<engine::AppendFile>> PosixFileSystem::OpenForAppend(const std::filesystem::path& path) {
  using R = Expected<std::unique_ptr<engine::AppendFile>>;
  // Never through a link, and never waiting on a FIFO; anything but a regular file is refused.
  Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0600));
  if (fd.get() < 0) return R::Error(path.string() + ": cannot be opened for appending: " + Reason());
  if (auto refused = NotRegular(fd.get(), path)) return R::Error(*refused);
  return R(std::make_unique<PosixAppendFile>(fd.release()));
}

Expected<bool> PosixFileSystem::CreatePrivateDirectory(const std::filesystem::path& path) {
  using R = Expected<bool>;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  // Works upward until a folder exists, then creates the missing ones on the way back. The root is
  // its own parent, which ends the recursion.
  if (path.has_parent_path() && path.parent_path() != path) {
    auto parent = CreatePrivateDirectory(path.parent_path());
    if (!parent) return parent;
  }
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    return R::Error(path.string() + ": cannot create the folder: " + Reason());
  return true;
}

// SQLite gives its log files the mode of the database file, so this one decides theirs too.
Expected<bool> PosixFileSystem::CreatePrivateFile(const std::filesystem::path& path) {
  using R = Expected<bool>;
  // Without O_EXCL or O_TRUNC an existing file is accepted with its contents kept; 0600 applies
  // only on creation.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return R::Error(Reason());
  ::close(fd);
  return true;
}

engine::FileLockAttempt PosixFileSystem::LockExclusively(const std::filesystem::path& file) {
  engine::FileLockAttempt attempt;
  Fd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600));
  if (fd.get() < 0) {
    attempt.error = file.string() + ": cannot open the lock file: " + Reason();
    return attempt;
  }
  if (auto refused = NotRegular(fd.get(), file)) {
    attempt.error = "cannot open the lock file " + *refused;
    return attempt;
  }
  // LOCK_NB makes a held lock return at once, reported as heldElsewhere with no error text, so
  // callers can tell it from a real failure.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      attempt.heldElsewhere = true;
    } else {
      attempt.error = file.string() + ": cannot lock: " + Reason();
    }
    return attempt;
  }
  attempt.lock = std::make_unique<PosixFileLock>(fd.release());
  return attempt;
}

}  // namespace oneline::platform
