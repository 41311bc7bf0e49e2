/*
 * Process-wide services over one shared state object: opening web addresses, low-memory and pause
 * notifications, the data folder, quit requests, memory size, quality level and unloading of
 * unused assets. Notifications run their handlers synchronously inside the raising call, on the
 * caller's thread, and nothing here locks the state. An address is checked first, then goes to the
 * installed opener or, without one, to xdg-open in a detached process. Quitting is only recorded
 * here, for the caller's loop to poll. The machine's memory is read once and remembered, while an
 * override takes precedence over it.
 */
#include "engine/Application.hpp"

#include <fcntl.h>
#include <linux/close_range.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/Log.hpp"

namespace engine {
namespace {

// Handlers keyed by token. A handler may subscribe or unsubscribe (itself or others) while being
// called: one unsubscribed during a raise is not called afterwards, one added during it waits for the
// next raise.
template <class... Args>
class Notification {
 public:
  // Tokens count up from 1 and are not reused after an unsubscribe. An empty handler gets 0, which
  // no entry carries, so unsubscribing with it returns false.
  int Subscribe(std::function<void(Args...)> handler, std::string_view what) {
    if (!handler) {
      Debug::LogWarning(std::string(what) + ": ignored an empty handler");
      return 0;
    }
    int token = nextToken++;
    handlers.push_back({token, std::move(handler)});
    return token;
  }

  bool Unsubscribe(int token) {
    auto it = Find(token);
    if (it == handlers.end()) return false;
    handlers.erase(it);
    return true;
  }

  // Walks a snapshot of tokens and looks each one up again, because a handler may erase entries or
  // make the vector reallocate. With tokens 1, 2, 3, if handler 1 removes 2 and adds 4, this raise
  // calls 1 and 3 only.
  void Raise(Args... args) {
    std::vector<int> tokens;
    tokens.reserve(handlers.size());
    for (const auto& h : handlers) tokens.push_back(h.token);
    for (int token : tokens) {
      auto it = Find(token);
      if (it == handlers.end()) continue;
      auto handler = it->handler;  // a copy: the handler may unsubscribe itself
      handler(args...);
    }
  }

 private:
  struct Entry {
    int token;
    std::function<void(Args...)> handler;
  };
  // The iterator is good only until the next subscribe or unsubscribe.
  typename std::vector<Entry>::iterator Find(int token) {
    return std::find_if(handlers.begin(), handlers.end(), [&](const Entry& e) { return e.token == token; });
  }
  std::vector<Entry> handlers;
  int nextToken = 1;
};

struct ApplicationState {
  std::function<bool(const std::string&)> urlOpener;
  Notification<> lowMemory;
  Notification<bool> pause;
  std::optional<std::filesystem::path> dataPath;
  bool quitRequested = false;
  int quitExitCode = 0;
  std::optional<int> memoryOverride;
  // The outer optional tells whether the file was read, the inner one whether a size was found, so
  // a failed read is remembered too and not retried.
  std::optional<std::optional<int>> machineMemory;  // read once
  int qualityLevel = -1;                            // -1: the highest preset
  int unloadCount = 0;
  Notification<> unloadUnused;
};

// Built on first use, so a call made during another file's static initialisation still finds it
// constructed.
ApplicationState& State() {
  static ApplicationState s;
  return s;
}

// Addresses come from settings and content; keep control bytes out of the log.
std::string Printable(std::string_view text) {
  std::string out;
  // Unsigned, so that a byte such as 0xe9 prints as \xe9 and is not sign-extended to a longer
  // number.
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f) {
      out += char(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
  }
  return out;
}

// Only the text is folded, and only A to Z, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return p == (t >= 'A' && t <= 'Z' ? char(t - 'A' + 'a') : t);
         });
}

// The host between the scheme and the path, without user info and port.
std::string_view HostOf(std::string_view rest) {
  // For "u@host:80/x" the authority is "u@host:80", then "host:80", and the result is "host". A
  // bracketed IPv6 host keeps its brackets, since its colons are not a port separator: "[::1]:80"
  // gives "[::1]". Without the closing bracket, npos + 1 wraps to 0 and the host comes out empty.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (!authority.empty() && authority.front() == '[') return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

void WriteErrno(int fd) {
  // Saved first, as write may change errno.
  int err = errno;
  ssize_t ignored = write(fd, &err, sizeof err);
  (void)ignored;
}

constexpr size_t kMaxUrlLength = 8192;

}  // namespace

// ---- Application ----

bool Application::IsOpenableUrl(std::string_view url) {
  if (url.size() > kMaxUrlLength) return false;
  // Bytes from 0x80 up fail whether char is signed (they are negative) or unsigned (they exceed
  // 0x7f).
  if (!std::all_of(url.begin(), url.end(), [](char c) { return c > 0x20 && c < 0x7f; })) return false;
  std::string_view rest;
  if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else {
    return false;
  }
  std::string_view host = HostOf(rest);
  return !host.empty() && host != "[]";
}

// The check comes before the choice of opener, so an installed one receives accepted addresses
// only.
bool Application::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Debug::LogError("Application.OpenURL: refused \"" + Printable(url) +
                    "\": only http and https addresses are opened");
    return false;
  }
  auto& opener = State().urlOpener;
  return opener ? opener(url) : LaunchWithXdgOpen(url);
}

// An empty function brings back the launch through xdg-open.
void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
  State().urlOpener = std::move(opener);
}

// Double fork: the browser launcher becomes a child of init, so nothing here waits for it or leaves a
// zombie behind. A close-on-exec pipe tells whether exec succeeded.
bool Application::LaunchWithXdgOpen(const std::string& url) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    Debug::LogError(std::string("Application.OpenURL: cannot start xdg-open: ") + std::strerror(errno));
    return false;
  }
  // The address is a single argument and no shell is involved, so characters such as & and ; keep
  // their literal meaning.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t child = fork();
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    pid_t grandchild = fork();
    if (grandchild < 0) WriteErrno(report[1]);
    // The middle process leaves at once, which orphans the grandchild. _exit skips exit handlers
    // and stdio flushing, which would otherwise repeat the parent's buffered output.
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    // A session of its own keeps the launcher out of reach of the terminal's signals, such as
    // Ctrl-C.
    setsid();
    // Whatever a library opened without close-on-exec stays out of the browser all the same.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    int devnull = open("/dev/null", O_RDONLY);
    // Descriptor 0 would mean /dev/null already is standard input; closing it then would undo
    // that.
    if (devnull > 0) {
      dup2(devnull, STDIN_FILENO);
      close(devnull);
    }
    execvp(argv[0], const_cast<char* const*>(argv));
    // Reached only when exec failed.
    WriteErrno(report[1]);
    _exit(127);
  }
  // Kept before close can overwrite it.
  int forkError = errno;
  // The parent must drop its write end, or the read below would never see end of file and would
  // block forever.
  close(report[1]);
  if (child < 0) {
    close(report[0]);
    Debug::LogError(std::string("Application.OpenURL: cannot start xdg-open: ") + std::strerror(forkError));
    return false;
  }
  int status = 0;
  // Reaps the middle process, which exits right after its fork. Its status is not examined,
  // because errors arrive through the pipe.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int launchError = 0;
  ssize_t got;
  // Blocks until exec succeeds, which closes the last write end and yields 0 bytes, or until a
  // child writes its errno. Success thus means xdg-open started, not that a page was shown.
  while ((got = read(report[0], &launchError, sizeof launchError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof launchError)) {
    Debug::LogError(std::string("Application.OpenURL: cannot start xdg-open: ") + std::strerror(launchError));
    return false;
  }
  return true;
}

int Application::SubscribeLowMemory(std::function<void()> handler) {
  return State().lowMemory.Subscribe(std::move(handler), "Application.lowMemory");
}
bool Application::UnsubscribeLowMemory(int token) { return State().lowMemory.Unsubscribe(token); }
void Application::RaiseLowMemory() { State().lowMemory.Raise(); }

int Application::SubscribePause(std::function<void(bool paused)> handler) {
  return State().pause.Subscribe(std::move(handler), "Application.pause");
}
bool Application::UnsubscribePause(int token) { return State().pause.Unsubscribe(token); }
void Application::RaisePause(bool paused) { State().pause.Raise(paused); }

// Without a set path the default is worked out anew on each call, so it follows the environment.
// The folder is not created here.
std::filesystem::path Application::dataPath() {
  auto& s = State();
  return s.dataPath ? *s.dataPath : DefaultDataDirectory();
}

void Application::SetDataPath(std::filesystem::path path) {
  auto& s = State();
  if (path.empty()) {
    s.dataPath.reset();
  } else {
    s.dataPath = std::move(path);
  }
}

// Tries XDG_DATA_HOME, then HOME, then the user database, and last a folder relative to the
// working directory. HOME=/home/u gives /home/u/.local/share/oneline.
std::filesystem::path Application::DefaultDataDirectory() {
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
    // A return of 0 with found still null means the user has no entry. pw_dir points into buffer,
    // so it is copied into home before the buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
      home = found->pw_dir;
    }
  }
  if (home.empty()) {
    Debug::LogWarning("Application: no home folder known; keeping data in ./oneline-data");
    return std::filesystem::path("oneline-data");
  }
  return home / ".local" / "share" / "oneline";
}

// Returns to the caller normally; with repeated calls the last exit code stands.
void Application::Quit(int exitCode) {
  auto& s = State();
  s.quitRequested = true;
  s.quitExitCode = exitCode;
}
bool Application::QuitRequested() { return State().quitRequested; }
int Application::QuitExitCode() { return State().quitExitCode; }
void Application::CancelQuit() {
  auto& s = State();
  s.quitRequested = false;
  s.quitExitCode = 0;
}

// ---- SystemInfo ----

std::optional<int> SystemInfo::ParseMemTotalMb(std::string_view meminfo) {
  constexpr std::string_view label = "MemTotal:";
  size_t at = 0;
  // The label counts only at the start of a line, either the first or one after a newline; the
  // increment below steps over that newline.
  if (!meminfo.starts_with(label)) {
    at = meminfo.find("\nMemTotal:");
    if (at == std::string_view::npos) return std::nullopt;
    ++at;
  }
  std::string_view line = meminfo.substr(at + label.size());
  line = line.substr(0, line.find('\n'));
  size_t digits = line.find_first_not_of(" \t");
  if (digits == std::string_view::npos) return std::nullopt;
  unsigned long long kb = 0;
  // from_chars skips no blanks, hence the search for the first other character; it also reports a
  // number too large for kb as an error. "MemTotal: 16314212 kB" gives 16314212 / 1024 = 15931.
  auto [end, ec] = std::from_chars(line.data() + digits, line.data() + line.size(), kb);
  if (ec != std::errc()) return std::nullopt;
  std::string_view unit(end, static_cast<size_t>(line.data() + line.size() - end));
  // With nothing but blanks the search returns npos, which min turns into the whole length.
  unit.remove_prefix(std::min(unit.find_first_not_of(" \t"), unit.size()));
  while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\t' || unit.back() == '\r')) unit.remove_suffix(1);
  if (unit != "kB") return std::nullopt;
  return static_cast<int>(std::min<unsigned long long>(kb / 1024, INT_MAX));
}

int SystemInfo::systemMemorySize() {
  auto& s = State();
  if (s.memoryOverride) return *s.memoryOverride;
  if (!s.machineMemory) {
    std::ifstream in("/proc/meminfo");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An unreadable file leaves the text empty, which parses to no value and so to 0 MB.
    s.machineMemory = ParseMemTotalMb(text);
    if (!*s.machineMemory) Debug::LogWarning("SystemInfo: no MemTotal in /proc/meminfo; reporting 0 MB");
  }
  return s.machineMemory->value_or(0);
}

// A rejected value leaves an earlier override in force.
bool SystemInfo::OverrideMemory(int mb) {
  if (mb <= 0) {
    Debug::LogError("SystemInfo: memory size " + std::to_string(mb) + " MB is not a positive number; ignored");
    return false;
  }
  State().memoryOverride = mb;
  return true;
}

void SystemInfo::ClearMemoryOverride() { State().memoryOverride.reset(); }

// ---- QualitySettings ----

const std::vector<std::string>& QualitySettings::names() {
  // Ordered from lowest to highest, as the index is the quality level.
  static const std::vector<std::string> presets = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return presets;
}

void QualitySettings::SetQualityLevel(int level) {
  // With six presets 9 is stored as 5 and -3 as 0, so the unset value -1 cannot be put back
  // through here.
  State().qualityLevel = std::clamp(level, 0, static_cast<int>(names().size()) - 1);
}

int QualitySettings::GetQualityLevel() {
  int level = State().qualityLevel;
  return level < 0 ? static_cast<int>(names().size()) - 1 : level;
}

// ---- Resources ----

void Resources::UnloadUnusedAssets() {
  auto& s = State();
  // Counted before the handlers run, so one that reads the count sees this call included.
  ++s.unloadCount;
  Debug::Log("Resources.UnloadUnusedAssets");
  s.unloadUnused.Raise();
}

int Resources::unloadUnusedAssetsCount() { return State().unloadCount; }

// Every notification numbers its own tokens from 1, so a token is meaningful only to the matching
// unsubscribe function.
int Resources::SubscribeUnloadUnused(std::function<void()> handler) {
  return State().unloadUnused.Subscribe(std::move(handler), "Resources.UnloadUnusedAssets");
}

bool Resources::UnsubscribeUnloadUnused(int token) { return State().unloadUnused.Unsubscribe(token); }

}  // namespace engine
