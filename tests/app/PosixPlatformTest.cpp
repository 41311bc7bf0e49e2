/*
 * Runs PosixPlatform against a real environment: the PATH it searches, the XDG_DATA_HOME and HOME
 * it reads, and the machine's /proc/meminfo. The base fixture installs one instance as the
 * engine's platform, so calls made on engine::Application and engine::SystemInfo end up in it.
 * Environment changes are scoped objects and have to be in place before the call under test. The
 * launcher tests go through a file: a script on PATH writes down its arguments, and the test polls
 * until that file appears. Memory parsing is also checked on fixed texts, without any fixture
 * state.
 */
#include "app/platform/PosixPlatform.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/RunState.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using oneline::platform::PosixPlatform;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // A null value removes the variable for the test, which is not the same as setting it to "". The
  // old value is copied into a string because the pointer from getenv may stop being valid once
  // setenv or unsetenv runs.
  ScopedEnv(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // An empty optional means the variable did not exist before, so it is removed again and not left
  // behind as an empty string.
  ~ScopedEnv() {
    if (previous) {
      setenv(name, previous->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  // Kept as a pointer, not copied, so the name must outlive this object; the tests pass string
  // literals.
  const char* name;
  std::optional<std::string> previous;
};

// The member order matters: installed takes a reference to posix, so posix is built before it and
// destroyed after it.
class PosixPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetQuiet(true);
    engine::Debug::ClearRecord();
  }
  void TearDown() override { engine::Debug::SetQuiet(false); }
  engine::ScopedRunState run;  // the memory override of a test goes with it
  PosixPlatform posix;
  engine::ScopedPlatform installed{posix};
};

// A stand-in xdg-open on PATH records its arguments, so the real launcher is observed end to end.
class LauncherTest : public PosixPlatformTest {
 protected:
  void InstallFakeXdgOpen() {
    fs::path script = bin.path / "xdg-open";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete before anything runs it. The script writes to args.tmp and then renames it, so a
    // reader that sees args finds the whole text and not half of it.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf '%s\\n%s' \"$#\" \"$1\" > '" << (bin.path / "args.tmp").string() << "'\n"
                          << "mv '" << (bin.path / "args.tmp").string() << "' '" << args().string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  fs::path args() const { return bin.path / "args"; }
  // Polls every 10 ms for at most 3000 rounds, about 30 seconds. If the file never comes, the
  // stream reads nothing and the empty result fails the caller's comparison.
  std::string WaitForArgs() const {
    // The launcher does not wait for xdg-open; give the detached script ample time to finish.
    for (int i = 0; i < 3000 && !fs::exists(args()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(args());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  testsupport::TempDir bin{"posix"};
};

TEST_F(LauncherTest, AddressReachesXdgOpenAsOneArgumentWithoutAShell) {
  InstallFakeXdgOpen();
  // The temporary folder comes first so the fake is found ahead of an installed xdg-open; the
  // system folders stay because the script itself needs mv.
  std::string path = bin.path.string() + ":/usr/bin:/bin";
  ScopedEnv env("PATH", path.c_str());
  fs::path marker = bin.path / "shell-ran";
  // Both forms of command substitution are in the address, with ${IFS} in place of a literal
  // space. A shell that expanded either one would create the marker file.
  std::string url =
      "https://example.com/a?b=1&c=$(touch${IFS}" + marker.string() + ")`touch${IFS}" + marker.string() + "`";
  ASSERT_TRUE(engine::Application::IsOpenableUrl(url));

  EXPECT_TRUE(engine::Application::OpenURL(url));
  // The script prints the argument count, a newline and the first argument, so "1\n" shows that
  // the address was not split.
  EXPECT_EQ(WaitForArgs(), "1\n" + url);
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(LauncherTest, AnUncheckedAddressNeverReachesXdgOpen) {
  InstallFakeXdgOpen();
  std::string path = bin.path.string() + ":/usr/bin:/bin";
  ScopedEnv env("PATH", path.c_str());
  // Called on the platform directly, without going through Application. The accepted address that
  // follows gives the test a launch to wait for, since a refusal leaves no file behind.
  EXPECT_FALSE(posix.OpenUrl("file:///etc/passwd"));
  EXPECT_TRUE(posix.OpenUrl("https://example.com/after"));
  EXPECT_EQ(WaitForArgs(), "1\nhttps://example.com/after") << "only the checked address was launched";
}

TEST_F(LauncherTest, MissingXdgOpenIsReportedAndLogged) {
  // PATH holds just the temporary folder and no fake was installed there, so the lookup fails even
  // on a machine that has xdg-open.
  ScopedEnv env("PATH", bin.path.c_str());
  EXPECT_FALSE(engine::Application::OpenURL("https://example.com"));
  ASSERT_FALSE(engine::Debug::Record().empty());
  EXPECT_EQ(engine::Debug::Record().back().level, engine::LogLevel::Error);
  EXPECT_TRUE(engine::Debug::Record().back().text.starts_with("Application.OpenURL: cannot start xdg-open: "));
}

TEST_F(PosixPlatformTest, MachineMemoryMatchesMemTotal) {
  std::ifstream in("/proc/meminfo");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto parsed = PosixPlatform::ParseMemTotalMb(text);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_GT(*parsed, 0);
  EXPECT_EQ(engine::SystemInfo::systemMemorySize(), *parsed);
  ASSERT_TRUE(engine::SystemInfo::OverrideMemory(512)) << "--memory-mb goes on top of the platform";
  EXPECT_EQ(engine::SystemInfo::systemMemorySize(), 512);
}

struct MemInfoCase {
  const char* name;
  const char* text;
  std::optional<int> mb;
};

class MemInfoTest : public ::testing::TestWithParam<MemInfoCase> {};

TEST_P(MemInfoTest, MemTotalIsReadInMegabytes) {
  EXPECT_EQ(PosixPlatform::ParseMemTotalMb(GetParam().text), GetParam().mb);
}

// Kilobytes are divided by 1024 and rounded down: 2110463 kB is one short of 2061 * 1024, so it
// gives 2060. A result too big for an int becomes INT_MAX. A missing name, a wrong unit or a bad
// number gives no value, not 0.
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

struct DataDirCase {
  const char* name;
  const char* xdgDataHome;
  const char* home;
  const char* expected;
};

// Takes the parameter through WithParamInterface because TestWithParam would bring in
// testing::Test a second time beside the fixture.
class DataDirectoryTest : public PosixPlatformTest, public ::testing::WithParamInterface<DataDirCase> {};

TEST_P(DataDirectoryTest, FollowsXdgDataHomeThenHome) {
  ScopedEnv xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
  ScopedEnv home("HOME", GetParam().home);
  EXPECT_EQ(engine::Application::DefaultDataDirectory(), fs::path(GetParam().expected));
}

// An absolute XDG_DATA_HOME wins and gets "oneline" appended. Unset, empty or relative values fall
// back to .local/share/oneline under HOME, so "data" gives the same folder as no value.
INSTANTIATE_TEST_SUITE_P(
    Environments, DataDirectoryTest,
    ::testing::Values(DataDirCase{"XdgSet", "/data/xdg", "/home/ann", "/data/xdg/oneline"},
                      DataDirCase{"XdgUnset", nullptr, "/home/ann", "/home/ann/.local/share/oneline"},
                      DataDirCase{"XdgEmpty", "", "/home/ann", "/home/ann/.local/share/oneline"},
                      DataDirCase{"XdgRelativeIsIgnored", "data", "/home/ann", "/home/ann/.local/share/oneline"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
