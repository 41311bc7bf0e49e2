/*
 * Checks that state kept by process-wide services, such as preferences, subscribers, random
 * streams and the log, lasts for one ScopedRunState and no longer. The usual pattern is to open a
 * run in an inner block, leave something behind, let the block end, and then look at what a later
 * run or the code after it sees. Runs follow one another here and are never nested.
 */
#include "engine/RunState.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/App.hpp"
#include "engine/Application.hpp"
#include "engine/DataDirectoryLock.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/Random.hpp"
#include "engine/Rendering.hpp"
#include "engine/TextStore.hpp"
#include "tests/support/TempDir.hpp"

namespace engine {
namespace {

// Gives fixed answers, so a second run can be checked against known values: 3072 MB and this data
// path must show through once the first run's overrides are gone.
struct FixedPlatform : PlatformServices {
  bool OpenUrl(const std::string&) override { return true; }
  int TotalMemoryMb() override { return 3072; }
  std::filesystem::path DefaultDataDirectory() override { return "/data/xdg/oneline"; }
};

std::vector<int> ThreeDraws() {
  std::vector<int> out;
  for (int i = 0; i < 3; ++i) out.push_back(Random::Range(0, 1000000));
  return out;
}

// Where the particles of one burst start, from a fresh app.
std::vector<Vector2> OneBurst() {
  // The app is local, so positions are copied out before it is destroyed on return. The pointer is
  // declared outside the building block because the burst happens when that block closes, and the
  // particles are read after it.
  App app;
  ParticleSystem* particles = nullptr;
  {
    App::BuildScope building(app);  // plays on awake, once its fields are set
    particles = app.CreateGameObject("Burst")->AddComponent<ParticleSystem>();
    particles->boxSize = {4, 4};
    particles->burstCount = 5;
  }
  std::vector<Vector2> out;
  for (const auto& p : particles->particles()) out.push_back(p.position);
  return out;
}

// What one run leaves in a service, and how the next run shows it is not there.
struct Leftover {
  // Doubles as the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::function<void()> leave;
  std::function<void()> expectClean;
};

// gtest calls this to describe the parameter in its output; otherwise it would print the raw bytes
// of the struct.
void PrintTo(const Leftover& l, std::ostream* os) { *os << l.name; }

class ASecondRun : public ::testing::TestWithParam<Leftover> {};

TEST_P(ASecondRun, SeesNoneOfTheFirstRunsState) {
  const Leftover& l = GetParam();
  Debug::SetQuiet(true);
  FixedPlatform platform;
  // Installed before both runs and so removed after them, since locals are destroyed in reverse
  // order. The two runs see the same platform, and a difference between them can come only from
  // run state.
  ScopedPlatform installed(platform);
  {
    ScopedRunState first;
    l.leave();
  }
  ScopedRunState second;
  l.expectClean();
}

// Global because one lambda subscribes the handlers and a separate one, in a later run, reads the
// counts; neither captures anything.
int pauses = 0, lowMemories = 0, unloads = 0;

INSTANTIATE_TEST_SUITE_P(
    Services, ASecondRun,
    ::testing::Values(Leftover{"Prefs", [] { Prefs::SetInt("OneLineLevel", 12); },
                               [] { EXPECT_FALSE(Prefs::HasKey("OneLineLevel")); }},
                      Leftover{"DefaultValues", [] { DefaultValues::SetString("remote", "{}"); },
                               [] { EXPECT_FALSE(DefaultValues::HasKey("remote")); }},
                      Leftover{"Quit", [] { Application::Quit(3); },
                               [] {
                                 EXPECT_FALSE(Application::QuitRequested());
                                 EXPECT_EQ(Application::QuitExitCode(), 0);
                               }},
                      Leftover{"Subscribers",
                               [] {
                                 // Reset here so the counts also start from zero when the tests
                                 // are repeated in one process.
                                 pauses = lowMemories = unloads = 0;
                                 Application::SubscribePause([](bool) { ++pauses; });
                                 Application::SubscribeLowMemory([] { ++lowMemories; });
                                 Resources::SubscribeUnloadUnused([] { ++unloads; });
                               },
                               [] {
                                 // Each event is raised once in the second run. A handler
                                 // surviving from the first would lift the sum above 0.
                                 Application::RaisePause(true);
                                 Application::RaiseLowMemory();
                                 Resources::UnloadUnusedAssets();
                                 EXPECT_EQ(pauses + lowMemories + unloads, 0);
                                 EXPECT_EQ(Resources::unloadUnusedAssetsCount(), 1) << "only the second run's own";
                               }},
                      Leftover{"MemoryAndQuality",
                               [] {
                                 SystemInfo::OverrideMemory(512);
                                 QualitySettings::SetQualityLevel(0);
                               },
                               [] {
                                 EXPECT_EQ(SystemInfo::systemMemorySize(), 3072)
                                     << "the platform's, not the first run's override";
                                 // The default is the highest level, the last index into the
                                 // names; the first run had set 0.
                                 EXPECT_EQ(QualitySettings::GetQualityLevel(),
                                           int(QualitySettings::names().size()) - 1);
                               }},
                      Leftover{"DataPath", [] { Application::SetDataPath("/tmp/the-first-run"); },
                               [] { EXPECT_EQ(Application::dataPath(), std::filesystem::path("/data/xdg/oneline")); }},
                      Leftover{"Log", [] { Debug::Log("a line of the first run"); },
                               [] { EXPECT_FALSE(Debug::Contains("a line of the first run")); }}),
    [](const ::testing::TestParamInfo<Leftover>& info) { return std::string(info.param.name); });

// A component of an ended run may unsubscribe after its run's state is gone: its token never
// names a handler of the run in place then.
TEST(RunState, AnEndedRunsTokenNeverRemovesAnotherRunsHandler) {
  int first = 0;
  {
    ScopedRunState run;
    // The token is carried out of its run on purpose, to be used when that run no longer exists.
    first = Application::SubscribePause([](bool) {});
  }
  ScopedRunState next;
  int calls = 0;
  int second = Application::SubscribePause([&](bool) { ++calls; });
  // If numbering began again with each run, both tokens would be equal, and removing the first
  // would silently drop the second run's handler.
  EXPECT_NE(first, second);
  EXPECT_FALSE(Application::UnsubscribePause(first));
  Application::RaisePause(true);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Application::UnsubscribePause(second));
}

// The data directory is let go with the run that opened it, not when the next run opens one.
TEST(RunState, TheDataDirectorysLockGoesWithTheRun) {
  Debug::SetQuiet(true);
  // Declared outside the run so the folder is still there when the lock is tried again after the
  // run has ended.
  testsupport::TempDir dir("runstate");
  {
    ScopedRunState run;
    ASSERT_TRUE(Prefs::OpenInDirectory(dir.path));
    EXPECT_FALSE(DataDirectoryLock::Acquire(dir.path)) << "held by the run";
  }
  EXPECT_TRUE(DataDirectoryLock::Acquire(dir.path));
}

// Unseeded runs draw the same numbers, in the game's stream and in the particles' alike.
TEST(RunState, EachRunDrawsFromTheStartOfTheSequence) {
  std::vector<int> firstDraws, secondDraws;
  std::vector<Vector2> firstBurst, secondBurst;
  {
    ScopedRunState first;
    // Both runs make the same calls in the same order, so equal results mean that both the game's
    // stream and the particles' stream were set back to their start.
    firstDraws = ThreeDraws();
    firstBurst = OneBurst();
  }
  {
    ScopedRunState second;
    secondDraws = ThreeDraws();
    secondBurst = OneBurst();
  }
  EXPECT_EQ(firstDraws, secondDraws);
  // Fatal, because the loop below indexes both lists by the size of the first.
  ASSERT_EQ(firstBurst.size(), 5u);
  ASSERT_EQ(secondBurst.size(), 5u);
  for (size_t i = 0; i < firstBurst.size(); ++i) {
    EXPECT_EQ(firstBurst[i].x, secondBurst[i].x) << i;
    EXPECT_EQ(firstBurst[i].y, secondBurst[i].y) << i;
  }
}

// Emitting particles never moves the game's draws.
TEST(RunState, ParticlesDrawFromAStreamOfTheirOwn) {
  std::vector<int> quiet, busy;
  {
    ScopedRunState run;
    quiet = ThreeDraws();
  }
  {
    ScopedRunState run;
    // Emitted before the draws: if particles shared the game's stream, the three numbers after it
    // would be shifted and differ from the quiet run's.
    OneBurst();
    busy = ThreeDraws();
  }
  EXPECT_EQ(quiet, busy);
}

// A run shows what the front end logged before it was installed; the run after it does not.
TEST(RunState, ARunsLogStartsWithWhatWasLoggedBeforeIt) {
  Debug::SetQuiet(true);
  // Removes lines left by earlier tests, which would otherwise become part of this run's opening
  // lines.
  Debug::ClearRecord();
  Debug::Log("shipped data: here");
  {
    ScopedRunState run;
    Debug::Log("the run's own line");
    EXPECT_EQ(Debug::RecordTexts(), (std::vector<std::string>{"shipped data: here", "the run's own line"}));
  }
  EXPECT_TRUE(Debug::RecordTexts().empty()) << "the preamble went with the run";
  Debug::Log("between runs");
  // The line logged between the runs now opens this run's log, and nothing from the first run or
  // from before it comes back.
  ScopedRunState next;
  EXPECT_EQ(Debug::RecordTexts(), std::vector<std::string>{"between runs"});
}

}  // namespace
}  // namespace engine
