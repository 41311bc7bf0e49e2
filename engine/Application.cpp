/*
 * Keeps two stores behind the static services: the platform and its cached memory size stay for
 * the process, while subscriptions, data path, quit request, quality level and memory override
 * belong to the current RunState. A change of run therefore swaps the second group and leaves the
 * platform installed. Notifications are synchronous: a raise calls its subscribers before it
 * returns, and each is removed by the token its subscription returned. Quit only records a request
 * for others to read. Nothing here takes a lock.
 */
#include "engine/Application.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/Log.hpp"
#include "engine/RunState.hpp"

namespace engine {
namespace {

// Tokens are never reused in a process: a component of an ended run that unsubscribes late (its
// object torn down after the run's state) cannot take another run's handler with it.
int NextToken() {
  // One counter serves every notification list, so a token handed to the wrong list finds no entry
  // there. Counting from 1 leaves 0 free to mean that nothing was subscribed.
  static int next = 1;
  return next++;
}

// Handlers keyed by token. A handler may subscribe or unsubscribe (itself or others) while being
// called: one unsubscribed during a raise is not called afterwards, one added during it waits for the
// next raise.
template <class... Args>
class Notification {
 public:
  // An empty std::function would throw when called, so it is turned away here with token 0, which
  // Unsubscribe later answers with false. New entries go to the end, which gives Raise its
  // subscription order.
  int Subscribe(std::function<void(Args...)> handler, std::string_view what) {
    if (!handler) {
      Debug::LogWarning(std::string(what) + ": ignored an empty handler");
      return 0;
    }
    int token = NextToken();
    handlers.push_back({token, std::move(handler)});
    return token;
  }

  bool Unsubscribe(int token) {
    auto it = Find(token);
    if (it == handlers.end()) return false;
    handlers.erase(it);
    return true;
  }

  // Walks a snapshot of tokens, since a handler that subscribes or unsubscribes may move the
  // vector's entries and invalidate iterators. With tokens 1, 2 and 3, if 1 removes 2 and adds 4,
  // the calls made are 1 and 3. An exception from a handler ends the raise and skips the rest.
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
  // The iterator holds only until the list next changes, so look the token up again after running
  // a handler.
  typename std::vector<Entry>::iterator Find(int token) {
    return std::find_if(handlers.begin(), handlers.end(), [&](const Entry& e) { return e.token == token; });
  }
  std::vector<Entry> handlers;
};

// The front end's: the system it runs on, installed for as long as the front end lives.
struct Machine {
  PlatformServices* platform = nullptr;
  // Empty means not asked yet; 0 means asked and unknown, so the question and its warning are not
  // repeated.
  std::optional<int> memory;  // read once per platform
};

Machine& TheMachine() {
  static Machine m;
  return m;
}

// The run's.
struct ApplicationState {
  Notification<> lowMemory;
  Notification<bool> pause;
  std::optional<std::filesystem::path> dataPath;
  bool quitRequested = false;
  int quitExitCode = 0;
  std::optional<int> memoryOverride;
  int qualityLevel = -1;  // -1: the highest preset
  // Counts the requests made, not the assets dropped.
  int unloadCount = 0;
  Notification<> unloadUnused;
};

// Looks up the run on each call; a reference kept across a change of run would not follow it.
ApplicationState& State() { return RunState::Current().Of<ApplicationState>(); }

// Addresses come from settings and content; keep control bytes out of the log.
std::string Printable(std::string_view text) {
  std::string out;
  // Unsigned, so that a byte such as 0xe9 prints as \xe9 and not as a sign-extended ffffffe9. A
  // line feed becomes \x0a.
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

// The prefix must be given in lower case, as only the text's letters are folded. The length test
// comes first because std::equal reads as many characters of the text as the prefix has.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return p == (t >= 'A' && t <= 'Z' ? char(t - 'A' + 'a') : t);
         });
}

// The host between the scheme and the path, without user info and port.
std::string_view HostOf(std::string_view rest) {
  // The path is cut off first, so an @ inside it is not taken for user info. "u:p@host:80/x"
  // shrinks to "u:p@host:80", then "host:80", then "host". A bracketed host keeps its inner
  // colons; without the closing bracket, find gives npos, npos + 1 wraps to 0 and the host comes
  // out empty.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (!authority.empty() && authority.front() == '[') return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

constexpr size_t kMaxUrlLength = 8192;

}  // namespace

// ---- Application ----

bool Application::IsOpenableUrl(std::string_view url) {
  if (url.size() > kMaxUrlLength) return false;
  // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where it
  // is unsigned, they fail the second.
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

void Application::SetPlatform(PlatformServices* platform) {
  auto& m = TheMachine();
  m.platform = platform;
  // Otherwise systemMemorySize would go on reporting the previous platform's figure.
  m.memory.reset();
}

PlatformServices* Application::platform() { return TheMachine().platform; }

bool Application::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Debug::LogError("Application.OpenURL: refused \"" + Printable(url) +
                    "\": only http and https addresses are opened");
    return false;
  }
  PlatformServices* platform = TheMachine().platform;
  if (!platform) {
    // The address has passed IsOpenableUrl, so it is printable ASCII and needs no escaping here.
    Debug::LogError("Application.OpenURL: no platform to open \"" + url + "\" with");
    return false;
  }
  return platform->OpenUrl(url);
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

// The default is worked out afresh on each call, so it follows a change of platform until a path
// is set.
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

std::filesystem::path Application::DefaultDataDirectory() {
  if (PlatformServices* platform = TheMachine().platform) return platform->DefaultDataDirectory();
  Debug::LogWarning("Application: no platform to name a data folder; keeping data in ./oneline-data");
  return std::filesystem::path("oneline-data");
}

// A repeated call replaces the earlier exit code.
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

int SystemInfo::systemMemorySize() {
  // An override answers before the platform is asked and leaves the cached figure alone, so
  // clearing it brings the real size back.
  if (auto over = State().memoryOverride) return *over;
  auto& m = TheMachine();
  if (!m.memory) {
    m.memory = m.platform ? m.platform->TotalMemoryMb() : 0;
    if (*m.memory <= 0) {
      Debug::LogWarning("SystemInfo: the machine's memory size is unknown");
      m.memory = 0;
    }
  }
  return *m.memory;
}

bool SystemInfo::OverrideMemory(int mb) {
  // A refused value leaves any earlier override in force.
  if (mb < 0) {
    Debug::LogError("SystemInfo: memory size " + std::to_string(mb) + " MB is negative; ignored");
    return false;
  }
  State().memoryOverride = mb;
  return true;
}

void SystemInfo::ClearMemoryOverride() { State().memoryOverride.reset(); }

// ---- QualitySettings ----

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> presets = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return presets;
}

void QualitySettings::SetQualityLevel(int level) {
  // With six presets, 9 is stored as 5 and -3 as 0. Passing -1 thus selects the lowest preset and
  // does not restore the unset state.
  State().qualityLevel = std::clamp(level, 0, static_cast<int>(names().size()) - 1);
}

int QualitySettings::GetQualityLevel() {
  int level = State().qualityLevel;
  return level < 0 ? static_cast<int>(names().size()) - 1 : level;
}

// ---- Resources ----

void Resources::UnloadUnusedAssets() {
  auto& s = State();
  // Counted before the raise, so a handler reading the count sees this request included.
  ++s.unloadCount;
  Debug::Log("Resources.UnloadUnusedAssets");
  s.unloadUnused.Raise();
}

int Resources::unloadUnusedAssetsCount() { return State().unloadCount; }

int Resources::SubscribeUnloadUnused(std::function<void()> handler) {
  return State().unloadUnused.Subscribe(std::move(handler), "Resources.UnloadUnusedAssets");
}

bool Resources::UnsubscribeUnloadUnused(int token) { return State().unloadUnused.Unsubscribe(token); }

}  // namespace engine
