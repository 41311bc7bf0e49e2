/*
 * Starts the browser launcher, reads the machine's memory size and picks the data folder. OpenUrl
 * forks twice and learns through a pipe whether the launch worked, so it blocks only until exec
 * succeeds or fails. The other two read system files, the environment or the password database and
 * have a fallback value when those give nothing.
 */
#include "app/platform/PosixPlatform.hpp"

#include <fcntl.h>
#include <linux/close_range.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/Application.hpp"
#include "engine/Log.hpp"

namespace oneline::platform {
namespace {

// Runs in the forked children, so it uses nothing but write. An int is far below the size a pipe
// takes in one piece, so the parent gets it whole or not at all.
void WriteErrno(int fd) {
  int err = errno;
  ssize_t ignored = write(fd, &err, sizeof err);
  (void)ignored;
}

void LogCannotStart(int err) {
  engine::Debug::LogError(std::string("Application.OpenURL: cannot start xdg-open: ") + std::strerror(err));
}

}  // namespace

// Double fork: the browser launcher becomes a child of init, so nothing here waits for it or leaves a
// zombie behind. A close-on-exec pipe tells whether exec succeeded.
bool PosixPlatform::OpenUrl(const std::string& url) {
  // The engine checks addresses before they get here; an unchecked one must still never reach exec.
  if (!engine::Application::IsOpenableUrl(url)) return false;
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    LogCannotStart(errno);
    return false;
  }
  // The address is a single argument that no shell parses. The array is built before the fork
  // because the child must not allocate.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t child = fork();
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    pid_t grandchild = fork();
    if (grandchild < 0) WriteErrno(report[1]);
    // The middle process ends at once, which orphans the grandchild and lets the parent's waitpid
    // return quickly.
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    // A session of its own detaches the launcher from the game's terminal.
    setsid();
    // Whatever a library opened without close-on-exec stays out of the browser all the same.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    int devnull = open("/dev/null", O_RDONLY);
    // With standard input closed, open may return 0; the file is then already in place and must
    // not be closed.
    if (devnull > 0) {
      dup2(devnull, STDIN_FILENO);
      close(devnull);
    }
    execvp(argv[0], const_cast<char* const*>(argv));
    // Reached only when execvp failed, since on success it does not return.
    WriteErrno(report[1]);
    _exit(127);
  }
  // Saved before close can change errno.
  int forkError = errno;
  // The parent's write end has to go, or the read below would never see the end of the pipe.
  close(report[1]);
  if (child < 0) {
    close(report[0]);
    LogCannotStart(forkError);
    return false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int launchError = 0;
  ssize_t got;
  // Blocks until a child sends an errno or the last write end closes. A successful exec closes it,
  // so 0 bytes mean the launcher is running.
  while ((got = read(report[0], &launchError, sizeof launchError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof launchError)) {
    LogCannotStart(launchError);
    return false;
  }
  return true;
}

// Takes the number only in the expected form: "MemTotal: 16384000 kB" gives 16384000 / 1024 =
// 16000. A missing number, one too large for the type or another unit gives nothing.
std::optional<int> PosixPlatform::ParseMemTotalMb(std::string_view meminfo) {
  constexpr std::string_view label = "MemTotal:";
  size_t at = 0;
  if (!meminfo.starts_with(label)) {
    at = meminfo.find("\nMemTotal:");
    if (at == std::string_view::npos) return std::nullopt;
    // Steps over the newline so that both cases point at the label itself.
    ++at;
  }
  std::string_view line = meminfo.substr(at + label.size());
  line = line.substr(0, line.find('\n'));
  size_t digits = line.find_first_not_of(" \t");
  if (digits == std::string_view::npos) return std::nullopt;
  unsigned long long kb = 0;
  auto [end, ec] = std::from_chars(line.data() + digits, line.data() + line.size(), kb);
  if (ec != std::errc()) return std::nullopt;
  std::string_view unit(end, static_cast<size_t>(line.data() + line.size() - end));
  // With only blanks left, find_first_not_of returns npos; min turns that into removing the whole
  // rest.
  unit.remove_prefix(std::min(unit.find_first_not_of(" \t"), unit.size()));
  while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\t' || unit.back() == '\r')) unit.remove_suffix(1);
  if (unit != "kB") return std::nullopt;
  return static_cast<int>(std::min<unsigned long long>(kb / 1024, INT_MAX));
}

// A file that cannot be opened reads as empty text and ends in the same warning and 0.
int PosixPlatform::TotalMemoryMb() {
  std::ifstream in("/proc/meminfo");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto mb = ParseMemTotalMb(text);
  if (!mb) engine::Debug::LogWarning("PosixPlatform: no MemTotal in /proc/meminfo");
  return mb.value_or(0);
}

std::filesystem::path PosixPlatform::DefaultDataDirectory() {
  // Relative values of XDG_DATA_HOME are to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "oneline";
  }
  std::filesystem::path home;
  if (const char* env = std::getenv("HOME"); env && env[0] != '\0') {
    home = env;
  } else {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // The call can return 0 without an entry, so found is checked too. pw_dir points into buffer
    // and is copied to home before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
      home = found->pw_dir;
    }
  }
  if (home.empty()) {
    engine::Debug::LogWarning("Application: no home folder known; keeping data in ./oneline-data");
    return std::filesystem::path("oneline-data");
  }
  return home / ".local" / "share" / "oneline";
}

}  // namespace oneline::platform
