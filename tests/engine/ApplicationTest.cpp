/*
 * Drives the static Application, SystemInfo, QualitySettings and Resources interfaces against a
 * fake platform and checks both their answers and the lines left in the debug record. The fixture
 * empties the record and installs the fake; calls made through the static interfaces then land in
 * the fake's fields, and its canned answers travel back the same way. The platform pointer, the
 * record and the subscriptions are static state, so a test has to undo what would outlive it.
 * Handlers capture a test's locals by reference and are therefore unsubscribed before that test
 * ends.
 */
#include "engine/Application.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "engine/RunState.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Matches part as a plain, case-sensitive substring, and only in lines of exactly the given level,
// so the right text logged at another level does not count.
bool LogContains(LogLevel level, std::string_view part) {
  for (const auto& line : Debug::Record()) {
    if (line.level == level && line.text.find(part) != std::string::npos) return true;
  }
  return false;
}

// The system underneath, as the engine sees it: what it was asked, and what it answers.
struct WatchedPlatform : PlatformServices {
  // The address is noted before the answer is given, so a test can tell one that reached the
  // platform from one the engine turned away, even when opens is false.
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return opens;
  }
  int TotalMemoryMb() override {
    // Counting the reads lets a test see whether the engine keeps the value or asks again.
    ++memoryReads;
    return memoryMb;
  }
  std::filesystem::path DefaultDataDirectory() override { return dataDirectory; }

  std::vector<std::string> opened;
  bool opens = true;
  int memoryMb = 3072;
  int memoryReads = 0;
  std::filesystem::path dataDirectory = "/data/xdg/oneline";
};

class ApplicationTest : public ::testing::Test {
 protected:
  // The record outlives a test, so it is emptied here. OpenUrlTest relies on that when it expects
  // no line at all for an accepted address.
  void SetUp() override {
    Debug::SetQuiet(true);
    Debug::ClearRecord();
    Application::SetPlatform(&platform);
  }
  // Runs before the fixture's members are destroyed, so the static pointer is cleared while
  // platform still exists and cannot dangle into the next test.
  void TearDown() override {
    Application::SetPlatform(nullptr);
    Debug::SetQuiet(false);
  }
  ScopedRunState run;  // what a test changes goes with it
  WatchedPlatform platform;
};

// ---- opening web addresses ----

struct UrlCase {
  const char* url;
  // Whether the address passes the check. As the fake answers true by default, this is also what
  // OpenURL returns.
  bool opened;
};

class OpenUrlTest : public ApplicationTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrlTest, OnlyHttpAndHttpsReachTheOpener) {
  // A reference, so it shows what the OpenURL call further down adds.
  const std::vector<std::string>& calls = platform.opened;
  const UrlCase& c = GetParam();
  EXPECT_EQ(Application::OpenURL(c.url), c.opened);
  // Asked after OpenURL, so the single recorded call below also shows that checking an address
  // does not open it.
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
  // 20 characters of prefix and 9000 letters make 9020. They are otherwise acceptable, which
  // leaves the length as the reason for the refusal.
  std::string url = "https://example.com/" + std::string(9000, 'a');
  EXPECT_FALSE(Application::IsOpenableUrl(url));
}

TEST_F(ApplicationTest, ThePlatformsAnswerIsPassedOn) {
  // The address is valid and still reaches the platform, so a false from OpenURL can mean a
  // refused address or an opener that failed.
  platform.opens = false;
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_EQ(platform.opened, std::vector<std::string>{"https://example.com"});
}

TEST_F(ApplicationTest, WithoutAPlatformNothingIsOpenedAndTheDefaultsAreSafe) {
  // Takes out the fake that SetUp installed, so the calls below run with no platform at all and
  // show the engine's own fallbacks.
  Application::SetPlatform(nullptr);
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_TRUE(LogContains(LogLevel::Error, "no platform"));
  EXPECT_EQ(SystemInfo::systemMemorySize(), 0);
  EXPECT_EQ(Application::DefaultDataDirectory(), fs::path("oneline-data"));
  EXPECT_TRUE(platform.opened.empty());
}

TEST_F(ApplicationTest, ScopedPlatformPutsThePreviousOneBack) {
  WatchedPlatform inner;
  {
    // Installs inner until the end of the block. An address is opened on either side of that end,
    // and each must appear only in the list of the platform current at the time.
    ScopedPlatform scope(inner);
    EXPECT_EQ(Application::platform(), &inner);
    Application::OpenURL("https://example.com/inner");
  }
  EXPECT_EQ(Application::platform(), &platform);
  Application::OpenURL("https://example.com/outer");
  EXPECT_EQ(inner.opened, std::vector<std::string>{"https://example.com/inner"});
  EXPECT_EQ(platform.opened, std::vector<std::string>{"https://example.com/outer"});
}

TEST_F(ApplicationTest, RefusalLogLineEscapesControlBytes) {
  EXPECT_FALSE(Application::OpenURL("javascript:x\n[oneline] fake line"));
  // Asserted, because the lines below index the first entry.
  ASSERT_EQ(Debug::Record().size(), 1u);
  EXPECT_EQ(Debug::Record()[0].text.find('\n'), std::string::npos);
  // The newline is written out as the four characters \x0a, which keeps one refusal on one log
  // line. The doubled backslash is only C++ escaping.
  EXPECT_NE(Debug::Record()[0].text.find("\\x0a"), std::string::npos);
}

// ---- notifications ----

TEST_F(ApplicationTest, LowMemoryReachesSubscribersInOrderUntilTheyUnsubscribe) {
  std::vector<std::string> calls;
  int first = Application::SubscribeLowMemory([&] { calls.push_back("first"); });
  int second = Application::SubscribeLowMemory([&] { calls.push_back("second"); });
  // Unsubscribing goes by token, so two live subscriptions need different ones.
  EXPECT_NE(first, second);
  Application::RaiseLowMemory();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  EXPECT_TRUE(Application::UnsubscribeLowMemory(first));
  // A token works once. The second try reports false and leaves the other subscription in place.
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
  // Declared ahead of the handlers, which capture them by reference: self and later receive their
  // tokens only after the lambda that uses them has been built.
  int self = 0, later = 0, added = 0;
  self = Application::SubscribeLowMemory([&] {
    calls.push_back("self");
    Application::UnsubscribeLowMemory(self);
    Application::UnsubscribeLowMemory(later);
    added = Application::SubscribeLowMemory([&] { calls.push_back("added"); });
  });
  later = Application::SubscribeLowMemory([&] { calls.push_back("later"); });
  // In this first raise self removes itself and later, then subscribes a new handler. A removed
  // handler is skipped even in the raise under way, and a new one waits for the next, so only self
  // is heard.
  Application::RaiseLowMemory();
  EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
  calls.clear();
  Application::RaiseLowMemory();
  EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
  EXPECT_TRUE(Application::UnsubscribeLowMemory(added));
}

TEST_F(ApplicationTest, EmptyHandlerIsNotSubscribed) {
  // 0 is the token for nothing subscribed. Raising afterwards shows that no empty std::function
  // was stored, since calling one throws.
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

TEST_F(ApplicationTest, MachineMemoryComesFromThePlatformOnce) {
  EXPECT_EQ(SystemInfo::systemMemorySize(), 3072);
  EXPECT_EQ(SystemInfo::systemMemorySize(), 3072);
  EXPECT_EQ(platform.memoryReads, 1);
  WatchedPlatform other;
  // Differs from the 3072 of the fixture's fake, so an old value kept across the change would
  // show.
  other.memoryMb = 1500;
  ScopedPlatform scope(other);
  EXPECT_EQ(SystemInfo::systemMemorySize(), 1500) << "a new platform is asked again";
}

TEST_F(ApplicationTest, MemoryOverrideReplacesTheMachineValue) {
  int machine = SystemInfo::systemMemorySize();
  EXPECT_EQ(machine, 3072);
  // 0 stands for an unknown size, as a platform that cannot tell reports it.
  for (int mb : {512, 1024, 1025, 2060, 0, 2061}) {
    EXPECT_TRUE(SystemInfo::OverrideMemory(mb));
    EXPECT_EQ(SystemInfo::systemMemorySize(), mb);
  }
  for (int bad : {-1, -4096}) {
    EXPECT_FALSE(SystemInfo::OverrideMemory(bad));
    EXPECT_EQ(SystemInfo::systemMemorySize(), 2061);
    EXPECT_TRUE(LogContains(LogLevel::Error, std::to_string(bad) + " MB"));
  }
  SystemInfo::ClearMemoryOverride();
  EXPECT_EQ(SystemInfo::systemMemorySize(), machine);
}

TEST_F(ApplicationTest, QualityLevelIsClampedToThePresets) {
  int count = static_cast<int>(QualitySettings::names().size());
  // With two presets or more the lowest and highest levels differ, so clamping at one end cannot
  // pass for clamping at the other.
  ASSERT_GT(count, 1);
  // With six presets, for example, count + 5 is 11 and becomes 5, while -3 becomes 0.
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
  // Only the growth of the counter is checked, so its starting value does not matter.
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

TEST_F(ApplicationTest, DataPathIsThePlatformsDefaultUntilSet) {
  EXPECT_EQ(Application::dataPath(), fs::path("/data/xdg/oneline"));
  Application::SetDataPath("/tmp/oneline-run");
  EXPECT_EQ(Application::dataPath(), fs::path("/tmp/oneline-run"));
  // An empty path takes the setting away, and the platform's default shows through again.
  Application::SetDataPath({});
  EXPECT_EQ(Application::dataPath(), fs::path("/data/xdg/oneline"));
}

TEST_F(ApplicationTest, QuitIsARequestWithAnExitCode) {
  EXPECT_FALSE(Application::QuitRequested());
  // Quit only notes the request and its code, and the test runs on. CancelQuit drops both, which
  // takes the code from 3 back to 0.
  Application::Quit(3);
  EXPECT_TRUE(Application::QuitRequested());
  EXPECT_EQ(Application::QuitExitCode(), 3);
  Application::CancelQuit();
  EXPECT_FALSE(Application::QuitRequested());
  EXPECT_EQ(Application::QuitExitCode(), 0);
}

}  // namespace
}  // namespace engine
