#include "engine/Application.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/Log.hpp"
#include "tests/support/TempDir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct TempDir : testsupport::TempDir {
  TempDir() : testsupport::TempDir("app") {}
};

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (previous) {
      setenv(name, previous->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  const char* name;
  std::optional<std::string> previous;
};

bool LogContains(LogLevel level, std::string_view part) {
  for (const auto& line : Debug::Record()) {
    if (line.level == level && line.text.find(part) != std::string::npos) return true;
  }
  return false;
}

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetQuiet(true);
    Debug::ClearRecord();
  }
  void TearDown() override {
    Application::SetUrlOpener({});
    SystemInfo::ClearMemoryOverride();
    Application::CancelQuit();
    Debug::SetQuiet(false);
  }
};

// ---- opening web addresses ----

struct UrlCase {
  const char* url;
  bool opened;
};

class OpenUrlTest : public ApplicationTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrlTest, OnlyHttpAndHttpsReachTheOpener) {
  std::vector<std::string> calls;
  Application::SetUrlOpener([&](const std::string& url) {
    calls.push_back(url);
    return true;
  });
  const UrlCase& c = GetParam();
  EXPECT_EQ(Application::OpenURL(c.url), c.opened);
  EXPECT_EQ(Application::IsOpenableUrl(c.url), c.opened);
  if (c.opened) {
    EXPECT_EQ(calls, std::vector<std::string>{c.url});
    EXPECT_TRUE(Debug::Record().empty());
  } else {
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(LogContains(LogLevel::Error, "refused"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, OpenUrlTest,
    ::testing::Values(UrlCase{"http://example.com", true},
                      UrlCase{"https://example.com/privacy-policy?lang=en#top", true},
                      UrlCase{"HTTPS://Example.COM/", true}, UrlCase{"https://user@example.com:8443/a", true},
                      UrlCase{"http://[::1]:8080/", true}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"; rm -rf ~", false},
                      UrlCase{"https://example.com/; rm -rf ~", false}, UrlCase{"ftp://example.com/", false},
                      UrlCase{"httpx://example.com", false}, UrlCase{"http:example.com", false},
                      UrlCase{"http://", false}, UrlCase{"https:///path", false}, UrlCase{"http://user@/", false},
                      UrlCase{" https://example.com", false}, UrlCase{"https://example.com/\nsecond", false},
                      UrlCase{"https://example.com/\xc3\xa9", false}, UrlCase{"", false}));

TEST_F(ApplicationTest, OverlongAddressIsRefused) {
  std::string url = "https://example.com/" + std::string(9000, 'a');
  EXPECT_FALSE(Application::IsOpenableUrl(url));
}

TEST_F(ApplicationTest, OpenerResultIsPassedOn) {
  Application::SetUrlOpener([](const std::string&) { return false; });
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
}

TEST_F(ApplicationTest, RefusalLogLineEscapesControlBytes) {
  Application::SetUrlOpener([](const std::string&) { return true; });
  EXPECT_FALSE(Application::OpenURL("javascript:x\n[oneline] fake line"));
  ASSERT_EQ(Debug::Record().size(), 1u);
  EXPECT_EQ(Debug::Record()[0].text.find('\n'), std::string::npos);
  EXPECT_NE(Debug::Record()[0].text.find("\\x0a"), std::string::npos);
}

// A stand-in xdg-open on PATH records its arguments, so the real launcher is observed end to end.
class LauncherTest : public ApplicationTest {
 protected:
  void InstallFakeXdgOpen() {
    fs::path script = bin.path / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf '%s\\n%s' \"$#\" \"$1\" > '" << (bin.path / "args.tmp").string() << "'\n"
                          << "mv '" << (bin.path / "args.tmp").string() << "' '" << args().string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  fs::path args() const { return bin.path / "args"; }
  std::string WaitForArgs() const {
    // The launcher does not wait for xdg-open; give the detached script ample time to finish.
    for (int i = 0; i < 3000 && !fs::exists(args()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(args());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  TempDir bin;
};

TEST_F(LauncherTest, AddressReachesXdgOpenAsOneArgumentWithoutAShell) {
  InstallFakeXdgOpen();
  std::string path = bin.path.string() + ":/usr/bin:/bin";
  ScopedEnv env("PATH", path.c_str());
  fs::path marker = bin.path / "shell-ran";
  std::string url =
      "https://example.com/a?b=1&c=$(touch${IFS}" + marker.string() + ")`touch${IFS}" + marker.string() + "`";
  ASSERT_TRUE(Application::IsOpenableUrl(url));

  EXPECT_TRUE(Application::OpenURL(url));
  EXPECT_EQ(WaitForArgs(), "1\n" + url);
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(LauncherTest, MissingXdgOpenIsReportedAndLogged) {
  ScopedEnv env("PATH", bin.path.c_str());
  EXPECT_FALSE(Application::LaunchWithXdgOpen("https://example.com"));
  EXPECT_TRUE(LogContains(LogLevel::Error, "cannot start xdg-open"));
}

// ---- notifications ----

TEST_F(ApplicationTest, LowMemoryReachesSubscribersInOrderUntilTheyUnsubscribe) {
  std::vector<std::string> calls;
  int first = Application::SubscribeLowMemory([&] { calls.push_back("first"); });
  int second = Application::SubscribeLowMemory([&] { calls.push_back("second"); });
  EXPECT_NE(first, second);
  Application::RaiseLowMemory();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  EXPECT_TRUE(Application::UnsubscribeLowMemory(first));
  EXPECT_FALSE(Application::UnsubscribeLowMemory(first));
  calls.clear();
  Application::RaiseLowMemory();
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

  EXPECT_TRUE(Application::UnsubscribeLowMemory(second));
  calls.clear();
  Application::RaiseLowMemory();
  EXPECT_TRUE(calls.empty());
}

TEST_F(ApplicationTest, HandlersMayChangeSubscriptionsWhileBeingCalled) {
  std::vector<std::string> calls;
  int self = 0, later = 0, added = 0;
  self = Application::SubscribeLowMemory([&] {
    calls.push_back("self");
    Application::UnsubscribeLowMemory(self);
    Application::UnsubscribeLowMemory(later);
    added = Application::SubscribeLowMemory([&] { calls.push_back("added"); });
  });
  later = Application::SubscribeLowMemory([&] { calls.push_back("later"); });
  Application::RaiseLowMemory();
  EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
  calls.clear();
  Application::RaiseLowMemory();
  EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
  EXPECT_TRUE(Application::UnsubscribeLowMemory(added));
}

TEST_F(ApplicationTest, EmptyHandlerIsNotSubscribed) {
  EXPECT_EQ(Application::SubscribeLowMemory({}), 0);
  EXPECT_EQ(Application::SubscribePause({}), 0);
  Application::RaiseLowMemory();
  Application::RaisePause(true);
  EXPECT_TRUE(LogContains(LogLevel::Warning, "empty handler"));
}

TEST_F(ApplicationTest, PauseAndResumeAreDelivered) {
  std::vector<bool> seen;
  int token = Application::SubscribePause([&](bool paused) { seen.push_back(paused); });
  Application::RaisePause(true);
  Application::RaisePause(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(Application::UnsubscribePause(token));
  Application::RaisePause(true);
  EXPECT_EQ(seen.size(), 2u);
}

// ---- device and settings ----

TEST_F(ApplicationTest, MemoryOverrideReplacesTheMachineValue) {
  int machine = SystemInfo::systemMemorySize();
  EXPECT_GT(machine, 0);
  for (int mb : {512, 1024, 1025, 2060, 2061}) {
    EXPECT_TRUE(SystemInfo::OverrideMemory(mb));
    EXPECT_EQ(SystemInfo::systemMemorySize(), mb);
  }
  for (int bad : {0, -1}) {
    EXPECT_FALSE(SystemInfo::OverrideMemory(bad));
    EXPECT_EQ(SystemInfo::systemMemorySize(), 2061);
    EXPECT_TRUE(LogContains(LogLevel::Error, std::to_string(bad) + " MB"));
  }
  SystemInfo::ClearMemoryOverride();
  EXPECT_EQ(SystemInfo::systemMemorySize(), machine);
}

TEST_F(ApplicationTest, MachineMemoryMatchesMemTotal) {
  std::ifstream in("/proc/meminfo");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto parsed = SystemInfo::ParseMemTotalMb(text);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(SystemInfo::systemMemorySize(), *parsed);
}

struct MemInfoCase {
  const char* name;
  const char* text;
  std::optional<int> mb;
};

class MemInfoTest : public ::testing::TestWithParam<MemInfoCase> {};

TEST_P(MemInfoTest, MemTotalIsReadInMegabytes) {
  EXPECT_EQ(SystemInfo::ParseMemTotalMb(GetParam().text), GetParam().mb);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MemInfoTest,
    ::testing::Values(MemInfoCase{"FirstLine", "MemTotal:       16318844 kB\nMemFree:         1000 kB\n", 15936},
                      MemInfoCase{"LaterLine", "MemFree:         1000 kB\nMemTotal:        1048576 kB\n", 1024},
                      MemInfoCase{"RoundsDown", "MemTotal: 2110463 kB", 2060},
                      MemInfoCase{"NoTrailingNewline", "MemTotal:\t4096 kB", 4},
                      MemInfoCase{"Missing", "MemFree: 1000 kB\nSwapTotal: 0 kB\n", std::nullopt},
                      MemInfoCase{"OnlyAsSuffixOfAnotherName", "HugeMemTotal: 1048576 kB\n", std::nullopt},
                      MemInfoCase{"NotANumber", "MemTotal: lots kB\n", std::nullopt},
                      MemInfoCase{"Negative", "MemTotal: -5 kB\n", std::nullopt},
                      MemInfoCase{"WrongUnit", "MemTotal: 1048576 MB\n", std::nullopt},
                      MemInfoCase{"Huge", "MemTotal: 99999999999999 kB\n", INT_MAX},
                      MemInfoCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, QualityLevelIsClampedToThePresets) {
  int count = static_cast<int>(QualitySettings::names().size());
  ASSERT_GT(count, 1);
  struct Case {
    int requested, expected;
  } cases[] = {{0, 0}, {1, 1}, {count - 1, count - 1}, {-3, 0}, {count + 5, count - 1}};
  for (auto c : cases) {
    QualitySettings::SetQualityLevel(c.requested);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.expected) << c.requested;
  }
  QualitySettings::SetQualityLevel(count - 1);
}

TEST_F(ApplicationTest, UnloadUnusedAssetsIsCountedLoggedAndReachesCaches) {
  int before = Resources::unloadUnusedAssetsCount();
  int dropped = 0;
  int token = Resources::SubscribeUnloadUnused([&] { ++dropped; });
  Resources::UnloadUnusedAssets();
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::unloadUnusedAssetsCount(), before + 2);
  EXPECT_EQ(dropped, 2);
  EXPECT_EQ(Debug::Count("Resources.UnloadUnusedAssets"), 2);
  EXPECT_TRUE(Resources::UnsubscribeUnloadUnused(token));
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(dropped, 2);
}

// ---- data folder and quitting ----

struct DataDirCase {
  const char* name;
  const char* xdgDataHome;
  const char* home;
  const char* expected;
};

class DataDirectoryTest : public ApplicationTest, public ::testing::WithParamInterface<DataDirCase> {};

TEST_P(DataDirectoryTest, FollowsXdgDataHomeThenHome) {
  ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
  ScopedEnv home("HOME", GetParam().home);
  EXPECT_EQ(Application::DefaultDataDirectory(), fs::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DataDirectoryTest,
    ::testing::Values(DataDirCase{"XdgSet", "/data/xdg", "/home/ann", "/data/xdg/oneline"},
                      DataDirCase{"XdgUnset", nullptr, "/home/ann", "/home/ann/.local/share/oneline"},
                      DataDirCase{"XdgEmpty", "", "/home/ann", "/home/ann/.local/share/oneline"},
                      DataDirCase{"XdgRelativeIsIgnored", "data", "/home/ann", "/home/ann/.local/share/oneline"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, DataPathIsTheDefaultUntilSet) {
  ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
  EXPECT_EQ(Application::dataPath(), fs::path("/data/xdg/oneline"));
  Application::SetDataPath("/tmp/oneline-run");
  EXPECT_EQ(Application::dataPath(), fs::path("/tmp/oneline-run"));
  Application::SetDataPath({});
  EXPECT_EQ(Application::dataPath(), fs::path("/data/xdg/oneline"));
}

TEST_F(ApplicationTest, QuitIsARequestWithAnExitCode) {
  EXPECT_FALSE(Application::QuitRequested());
  Application::Quit(3);
  EXPECT_TRUE(Application::QuitRequested());
  EXPECT_EQ(Application::QuitExitCode(), 3);
  Application::CancelQuit();
  EXPECT_FALSE(Application::QuitRequested());
  EXPECT_EQ(Application::QuitExitCode(), 0);
}

}  // namespace
}  // namespace engine
