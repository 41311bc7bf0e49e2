/*
 * Narrows a data folder and the named files in it to their owner, and recognises paths that lead
 * to those files. Both functions expand each name with the same suffix list, so what is checked
 * and what is recognised stay in step. The check changes permissions as it goes and stops at the
 * first error, leaving earlier changes in place; the path test changes nothing on disk.
 */
#include "engine/DataDirectoryCheck.hpp"

#include <cstdio>
#include <optional>
#include <system_error>

#include "engine/Log.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

// The empty suffix is the file itself; the others are those SQLite appends for its write-ahead
// log, shared memory and rollback journal.
constexpr const char* kCompanions[] = {"", "-wal", "-shm", "-journal"};

constexpr auto kOthers = fs::perms::group_all | fs::perms::others_all;
// The folder is tested with this narrower mask and files with kOthers: a folder at 0755 is left as
// it is, while a file at 0644 becomes 0600.
constexpr auto kOthersWrite = fs::perms::group_write | fs::perms::others_write;

std::string KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::symlink:
      return "a symbolic link";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

std::string Octal(fs::perms mode) {
  char text[8];
  // The mask limits the value to four octal digits, which fit the buffer with their terminator.
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & fs::perms::all));
  return text;
}

}  // namespace

Expected<bool> CheckDataDirectory(const fs::path& dataDir, const std::vector<std::string>& names) {
  using R = Expected<bool>;
#ifdef __EMSCRIPTEN__
  // The browser's storage holds only what the game put there, for this page alone.
  (void)dataDir;
  (void)names;
  return true;
#else
  std::error_code ec;
  // Follows links, so a link to a folder is accepted; a missing folder is an error and is not
  // created.
  auto folder = fs::status(dataDir, ec);
  if (ec || !fs::is_directory(folder)) return R::Error(dataDir.string() + ": the data directory is not a folder");
  std::vector<std::string> tightened;
  // Returns an error text, or nullopt on success. Masking can only take bits away: 0775 kept to
  // owner_all becomes 0700, and a file at 0464 becomes 0400, not 0600.
  auto tighten = [&](const fs::path& path, fs::perms mode, fs::perms kept) -> std::optional<std::string> {
    std::error_code failed;
    fs::permissions(path, mode & kept, fs::perm_options::replace, failed);
    if (failed)
      return path.string() + ": others may use it (mode " + Octal(mode) +
             ") and it cannot be made private: " + failed.message();
    fs::path name = path.filename().empty() ? path.parent_path().filename() : path.filename();  // "data/"
    tightened.push_back(name.string() + " " + Octal(mode) + " -> " + Octal(mode & kept));
    return std::nullopt;
  };
  if ((folder.permissions() & kOthersWrite) != fs::perms::none)
    if (auto error = tighten(dataDir, folder.permissions(), fs::perms::owner_all)) return R::Error(*error);
  for (const auto& name : names) {
    for (const char* companion : kCompanions) {
      fs::path file = dataDir / (name + companion);
      // Looks at the link itself, so a link is refused even if its target is a regular file, and
      // before fs::permissions, which would follow it.
      auto status = fs::symlink_status(file, ec);
      if (ec || !fs::exists(status)) continue;
      if (!fs::is_regular_file(status))
        return R::Error(file.string() + " is " + KindOf(status.type()) +
                        ", where the game keeps a file of its own; move it away, or give the game another "
                        "--data-dir");
      if ((status.permissions() & kOthers) != fs::perms::none)
        if (auto error = tighten(file, status.permissions(), fs::perms::owner_all)) return R::Error(*error);
    }
  }
  if (!tightened.empty()) {
    std::string list;
    for (const auto& t : tightened) list += (list.empty() ? "" : ", ") + t;
    Debug::LogWarning("data directory: " + dataDir.string() + " was open to others; made private: " + list);
  }
  return true;
#endif
}

bool NamesADataFile(const fs::path& path, const fs::path& dataDir, const std::vector<std::string>& names) {
  std::error_code ec;
  // Resolves links and dots in the part that exists and accepts a missing tail, so a data file not
  // yet created is recognised too.
  fs::path target = fs::weakly_canonical(path, ec);
  if (ec) return false;
  fs::path folder = fs::weakly_canonical(dataDir, ec);
  // The parent must be the folder itself; a file of the same name in a subfolder does not match.
  if (ec || target.parent_path() != folder) return false;
  for (const auto& name : names)
    for (const char* companion : kCompanions)
      if (target.filename() == name + companion) return true;
  return false;
}

}  // namespace engine
