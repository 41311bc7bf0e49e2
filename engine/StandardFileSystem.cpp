/*
 * Reads, replaces, appends to and creates files and folders on the standard library, giving what
 * it creates to the owner only. Files that must be new go through CreateExclusively, whether a
 * temporary, a private file or a lock file. Failures come back as messages, often built from
 * errno, so the reason has to be taken before another call changes it. Locks are kept as path keys
 * in one set shared by the process, added by LockExclusively and removed when the returned lock
 * object is destroyed.
 */
#include "engine/StandardFileSystem.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr auto kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;

std::string Reason() { return std::strerror(errno); }

// Drops the result of fclose. Where that result matters, as in WriteFileAtomically, the file is
// released and closed by hand.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The flush hands the bytes to the operating system, so true means they no longer sit in this
// process's buffer.
bool WriteAll(std::FILE* file, std::string_view data) {
  return std::fwrite(data.data(), 1, data.size(), file) == data.size() && std::fflush(file) == 0;
}

class StandardAppendFile final : public AppendFile {
 public:
  explicit StandardAppendFile(File file) : file_(std::move(file)) {}
  bool Append(std::string_view data) override { return WriteAll(file_.get(), data); }

 private:
  File file_;
};

// Folders locked by this process, by their absolute, normalised path.
struct HeldLocks {
  std::mutex mutex;
  std::set<std::string> files;
};

// Never destroyed: a store that lives until exit lets its lock go during exit, which may come after
// a static set would have been destroyed.
HeldLocks& Held() {
  static HeldLocks* held = new HeldLocks;
  return *held;
}

// Stands for a key already in the set; create it only after the insert succeeded, as its
// destructor erases the key.
class StandardFileLock final : public FileLock {
 public:
  explicit StandardFileLock(std::string key) : key_(std::move(key)) {}
  ~StandardFileLock() override {
    auto& held = Held();
    std::lock_guard<std::mutex> guard(held.mutex);
    held.files.erase(key_);
  }

 private:
  std::string key_;
};

// A name nobody else picked: "x" mode refuses one that exists, a planted link included.
File CreateExclusively(const fs::path& file) {
  File created(std::fopen(file.string().c_str(), "wbx"));
  // The mode is narrowed while the file is still empty, before the caller writes anything. A
  // failure to do so is ignored.
  if (created) {
    std::error_code ec;
    fs::permissions(file, kOwnerReadWrite, fs::perm_options::replace, ec);
  }
  return created;
}

}  // namespace

Expected<std::string> StandardFileSystem::ReadRegularFile(const fs::path& path, std::size_t maxBytes) {
  using R = Expected<std::string>;
  std::error_code ec;
  // Follows links, so a link to a regular file can be read, unlike in OpenForAppend and
  // LockExclusively.
  auto status = fs::status(path, ec);
  if (ec) return R::Error(path.string() + ": cannot be read");
  if (!fs::is_regular_file(status)) return R::Error(path.string() + ": not a regular file");
  auto size = fs::file_size(path, ec);
  if (ec) return R::Error(path.string() + ": cannot be read: " + ec.message());
  if (size > maxBytes)
    return R::Error(path.string() + ": " + std::to_string(size) + " bytes is more than the limit of " +
                    std::to_string(maxBytes) + " bytes");
  std::ifstream in(path, std::ios::binary);
  if (!in) return R::Error(path.string() + ": cannot be read");
  // The spare byte lets the first read meet the end of the file: 10 bytes read into room for 11
  // stop at once, without another round.
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) {  // the file grew while being read
      if (got > maxBytes)
        return R::Error(path.string() + ": more than the limit of " + std::to_string(maxBytes) + " bytes");
      // Growth stops one byte past the limit, enough to notice an excess. With a limit of 10 and a
      // first size of 4 the buffer goes 5, 10, 11, and 11 bytes read is an error.
      text.resize(std::min(maxBytes + 1, text.size() * 2));
    }
    in.read(text.data() + got, static_cast<std::streamsize>(text.size() - got));
    got += static_cast<std::size_t>(in.gcount());
    // A short last read sets both the end and the failure flag, so the end must be tested first.
    if (in.eof()) break;
    if (!in) return R::Error(path.string() + ": cannot be read");
  }
  text.resize(got);
  return text;
}

// Writes a temporary file and renames it over the target, so a reader finds the old content or the
// new, not a mixture. The result has the temporary's owner-only mode, and a link at the path is
// itself replaced.
Expected<bool> StandardFileSystem::WriteFileAtomically(const fs::path& path, std::string_view data) {
  using R = Expected<bool>;
  // The temporary must lie in the target's own folder, because a rename cannot cross file systems.
  fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  fs::path temporary;
  File file;
  for (int attempt = 0; attempt < 100 && !file; ++attempt) {
    std::string suffix(6, 'x');
    for (char& c : suffix) c = letters[names_() % letters.size()];
    temporary = folder / ("." + path.filename().string() + ".tmp-" + suffix);
    file = CreateExclusively(temporary);
    // Only a name already taken is worth another try; a missing folder or refused access would
    // fail again.
    if (!file && errno != EEXIST) break;
  }
  if (!file) return R::Error(path.string() + ": cannot be written: " + Reason() + " (in " + folder.string() + ")");
  bool ok = WriteAll(file.get(), data);
  std::string reason = ok ? "" : Reason();
  // Closing can still report a write error. release() keeps the deleter from closing twice, and an
  // earlier failure keeps its own reason.
  if (std::fclose(file.release()) != 0 && ok) {
    ok = false;
    reason = Reason();
  }
  std::error_code ec;
  if (!ok) {
    fs::remove(temporary, ec);
    return R::Error(path.string() + ": write failed: " + reason);
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    // Copied first, since the removal overwrites ec.
    std::string why = ec.message();
    fs::remove(temporary, ec);
    return R::Error(path.string() + ": cannot be replaced: " + why);
  }
  return true;
}

Expected<std::unique_ptr<AppendFile>> StandardFileSystem::OpenForAppend(const fs::path& path) {
  using R = Expected<std::unique_ptr<AppendFile>>;
  std::error_code ec;
  auto status = fs::symlink_status(path, ec);
  bool existed = fs::exists(status);
  // A link is not followed, a FIFO not waited on.
  if (existed && !fs::is_regular_file(status))
    return R::Error(path.string() + ": cannot be opened for appending: not a regular file");
  File file(std::fopen(path.string().c_str(), "ab"));
  if (!file) return R::Error(path.string() + ": cannot be opened for appending: " + Reason());
  // Only a file created here gets the private mode; an existing one keeps its own.
  if (!existed) fs::permissions(path, kOwnerReadWrite, fs::perm_options::replace, ec);
  return R(std::make_unique<StandardAppendFile>(std::move(file)));
}

// Creates missing parents first by calling itself. For /a/b/c with only /a present it makes b,
// then c, both owner-only, and leaves /a as it is.
Expected<bool> StandardFileSystem::CreatePrivateDirectory(const fs::path& path) {
  using R = Expected<bool>;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  // The parent of a root is the root itself, which would otherwise recurse without end.
  if (path.has_parent_path() && path.parent_path() != path) {
    auto parent = CreatePrivateDirectory(path.parent_path());
    if (!parent) return parent;
  }
  bool created = fs::create_directory(path, ec);
  // A folder that someone else made in the meantime counts as success, and its mode is left alone.
  if (ec && !fs::is_directory(path)) return R::Error(path.string() + ": cannot create the folder: " + ec.message());
  if (created) fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
  return true;
}

Expected<bool> StandardFileSystem::CreatePrivateFile(const fs::path& path) {
  using R = Expected<bool>;
  // An existing file is an error. The handle closes at the end of the condition and leaves an
  // empty file; the message is the bare reason, without the path.
  if (!CreateExclusively(path)) return R::Error(Reason());
  return true;
}

FileLockAttempt StandardFileSystem::LockExclusively(const fs::path& file) {
  FileLockAttempt attempt;
  std::error_code ec;
  auto status = fs::symlink_status(file, ec);
  if (!fs::exists(status)) {
    // If creation fails but the file is there now, another caller was faster and its file will do.
    if (!CreateExclusively(file) && !fs::exists(fs::symlink_status(file, ec))) {
      attempt.error = file.string() + ": cannot open the lock file: " + Reason();
      return attempt;
    }
    status = fs::symlink_status(file, ec);
  }
  if (!fs::is_regular_file(status)) {
    attempt.error = file.string() + ": cannot open the lock file: not a regular file";
    return attempt;
  }
  // Different spellings must give one key: "data/x/../lock" and "data/lock" become the same
  // absolute path. Links are not resolved.
  std::string key = fs::absolute(file, ec).lexically_normal().string();
  auto& held = Held();
  std::lock_guard<std::mutex> guard(held.mutex);
  // The insert tests and claims in one step under the mutex, so of two threads asking for the same
  // key only one gets the lock.
  if (!held.files.insert(key).second) {
    attempt.heldElsewhere = true;
    return attempt;
  }
  attempt.lock = std::make_unique<StandardFileLock>(key);
  return attempt;
}

}  // namespace engine
