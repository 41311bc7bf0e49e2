/*
 * Feeds bad files and bad surroundings to the built programs and checks that they stop with a
 * message that says why. A table drives most of it: each row names a fixture or a special file,
 * the program and flag that receive it, and the words expected in the error output. Separate tests
 * cover a missing display, a read-only store, a data directory already in use and a screenshot
 * path that leaves its folder through a link. Each run is a process of its own, so a crash shows
 * in its output or exit code without taking the tests down.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/DataDirectoryLock.hpp"
#include "engine/PreferenceStore.hpp"
#include "engine/SqliteStores.hpp"
#include "tests/support/ProgramRun.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

using testsupport::kGame;
using testsupport::ProgramRun;
using testsupport::RunProgram;
// The build passes in ONELINE_BINARY_DIR, and the level tool is expected directly in that folder.
const fs::path kTool = fs::path(ONELINE_BINARY_DIR) / "oneline-levels";
const fs::path& kFixtures = testsupport::kHostileFixtures;

// One bad input and the refusal it should get. Rows for the level tool leave flag empty, as that
// branch does not read it.
struct HostileCase {
  const char* name;
  bool tool;               // the level tool's validate, else the game's headless runner
  const char* flag;        // the game's flag naming the file
  const char* file;        // a fixture, or a special file made by the test
  const char* expected;    // part of the message
  // Needed where a good path leads to a bad file: catalogue-deep.json is what the game is given,
  // but level-deep.json is what the message has to name.
  const char* names = "";  // the file the message names, when not `file` itself
};

class HostileInput : public testing::TestWithParam<HostileCase> {};

// Every hostile input stops the program with a message naming the file and what is wrong, exit 2
// (the level tool: exit 1, a problem found), and never a crash, a hang or a run that ignores it.
TEST_P(HostileInput, IsRefusedWithAClearMessage) {
  const HostileCase& c = GetParam();
  if (!fs::exists(kGame) || !fs::exists(kTool)) GTEST_SKIP() << "the programs are not built";
  testsupport::TempDir dir("hostile");
  std::string file = c.file;
  // FIFO, FOLDER and HUGE are markers for things made in the temporary folder. Of the rest, an
  // absolute path such as /dev/zero is used as it stands, and other names are looked up among the
  // fixtures.
  if (file == "FIFO") {
    file = (dir.path / "script.fifo").string();
    // No process writes to this FIFO, so a reader that opened it the usual way would block until a
    // writer came.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  } else if (file == "FOLDER") {
    file = dir.path.string();
  } else if (file == "HUGE") {
    file = (dir.path / "huge.json").string();
    std::ofstream(file) << "[";
    // Grows the file to 5 << 20 = 5242880 bytes, past the limit of 4194304. The added part reads
    // as zero bytes, so no large text has to be written out.
    fs::resize_file(file, 5u << 20);
  } else if (file[0] != '/') {
    file = (kFixtures / file).string();
  }
  ProgramRun run;
  if (c.tool) {
    run = RunProgram(dir.path, "", kTool, {"validate", file});
    EXPECT_NE(run.exitCode, 0) << run.err;
  } else {
    std::vector<std::string> args = {"--headless", "--data-dir", (dir.path / "data").string(), "--quiet"};
    // When another file is under test the run still needs a script, so it gets a good one; a
    // --catalogue row ends up with both flags. For --script rows the bad file is the script
    // itself.
    if (std::string(c.flag) != "--script")
      args.insert(args.end(), {"--script", (kFixtures / "script-ok.json").string()});
    args.insert(args.end(), {c.flag, file});
    run = RunProgram(dir.path, "", kGame, args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
  }
  // An empty names falls back to the last part of the path, so /dev/zero is looked for as "zero"
  // and the FIFO as "script.fifo".
  std::string named = *c.names ? c.names : fs::path(file).filename().string();
  EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
  // These texts come from the sanitizers in builds that use them. The undefined behaviour
  // sanitizer by default prints "runtime error" and carries on, so the exit code alone would not
  // reveal it.
  EXPECT_EQ(run.err.find("AddressSanitizer"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
}

// Catalogue rows with a last argument have their fault in a level file the catalogue lists.
// /dev/zero can be read without end, so it has to be refused for its kind, not after reading up to
// a size limit.
INSTANTIATE_TEST_SUITE_P(
    Inputs, HostileInput,
    testing::Values(
        HostileCase{"LevelNumberTooLargeForADouble", true, "", "level-huge-number.json",
                    "not valid JSON at line 2, column"},
        HostileCase{"LevelNestedTooDeep", true, "", "level-deep.json", "nested more than 64 levels deep"},
        HostileCase{"CatalogueNumberTooLargeForADouble", false, "--catalogue", "catalogue-huge-number.json",
                    "number overflow"},
        HostileCase{"CatalogueEntryOutsideItsFolder", false, "--catalogue", "catalogue-outside.json",
                    "expected a file inside the catalogue's folder"},
        HostileCase{"CatalogueLevelNestedTooDeep", false, "--catalogue", "catalogue-deep.json",
                    "nested more than 64 levels deep", "level-deep.json"},
        HostileCase{"CatalogueLevelNotTraceable", false, "--catalogue", "catalogue-untraceable.json",
                    "corners have an odd number of edges", "level-untraceable.json"},
        HostileCase{"CatalogueLevelEmpty", false, "--catalogue", "catalogue-empty-figure.json", "has no edges",
                    "level-empty.json"},
        HostileCase{"CatalogueLevelEdgeOffItsCorner", false, "--catalogue", "catalogue-loose-edge.json",
                    "is not on corner 1", "level-loose-edge.json"},
        HostileCase{"CatalogueLevelFarAway", false, "--catalogue", "catalogue-far-away.json", "is outside [-1000",
                    "level-far-away.json"},
        HostileCase{"CatalogueIsADevice", false, "--catalogue", "/dev/zero", "not a regular file"},
        HostileCase{"ScriptIsAFifo", false, "--script", "FIFO", "not a regular file"},
        HostileCase{"ScriptIsAFolder", false, "--script", "FOLDER", "not a regular file"},
        HostileCase{"ScriptTooLarge", false, "--script", "HUGE", "more than the limit of 4194304 bytes"},
        HostileCase{"ScriptWaitsForEver", false, "--script", "script-wait-forever.json", "the limit for one step"},
        HostileCase{"ScriptHugeFrames", false, "--script", "script-huge-frames.json", "the limit for one step"},
        HostileCase{"ScriptTinySpacing", false, "--script", "script-tiny-spacing.json", "the limit for one step"},
        HostileCase{"ScriptFarTouch", false, "--script", "script-far-touch.json", "at most 1000000"},
        HostileCase{"ScriptLongMultitouch", false, "--script", "script-long-multitouch.json", "the limit for one step"},
        HostileCase{"ScriptNumberTooLargeForADouble", false, "--script", "script-huge-number.json",
                    "not valid JSON at line 1, column"},
        HostileCase{"SettingsNumberTooLargeForADouble", false, "--settings", "settings-huge-number.json",
                    "number overflow"},
        HostileCase{"PrivacyAddressWithoutHost", false, "--settings", "settings-url-without-host.json",
                    "privacyPolicyUrl \"https://\" must be an http:// or https:// address with a host"},
        HostileCase{"PrivacyAddressWithAControlCharacter", false, "--settings", "settings-url-control.json",
                    "no spaces or control characters"},
        HostileCase{"PrivacyAddressOfALocalFile", false, "--settings", "settings-url-file.json",
                    "privacyPolicyUrl \"file:///etc/passwd\" must be"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostileInput, TheDesktopGameWithoutADisplaySaysSoAndPointsAtHeadless) {
  if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built";
  testsupport::TempDir dir("nodisplay");
  // Drops the variables for X11 and Wayland, and also SDL_VIDEODRIVER, since a dummy driver set
  // for the test run would give the game a display after all.
  ProgramRun run = RunProgram(dir.path, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", kGame,
                              {"--data-dir", (dir.path / "data").string(), "--quiet"});
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("use --headless --script FILE"), std::string::npos) << run.err;
}

// Everything in these runs is in order apart from the data directory, so a refusal can be put down
// to that.
std::vector<std::string> HeadlessArgs(const fs::path& data) {
  return {"--headless", "--quiet", "--data-dir", data.string(), "--script", (kFixtures / "script-ok.json").string()};
}

// A store that cannot keep progress stops the game at start, before anything is played.
TEST(HostileStore, AReadOnlyStoreStopsTheGameAtStart) {
  if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built";
  testsupport::TempDir dir("readonly");
  fs::path data = dir.path / "data";
  fs::create_directories(data);
  // The store has to be created while its folder and file can still be written; the read-only mode
  // comes afterwards.
  ASSERT_TRUE(engine::SqlitePreferenceStore::Open(data / "prefs.sqlite3").ok());
  // Lets another user pass through the temporary folder to reach the data directory.
  fs::permissions(dir.path, fs::perms::all);
  fs::permissions(data / "prefs.sqlite3", fs::perms::owner_read);
  // Root may write anything, so the game runs as nobody here, on a folder of its own.
  std::string as = testsupport::AsNobodyWhenRoot({data, data / "prefs.sqlite3"});
  ProgramRun run = RunProgram(dir.path, as, kGame, HeadlessArgs(data));
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find((data / "prefs.sqlite3").string() + ": the file is read-only"), std::string::npos) << run.err;
}

TEST(HostileStore, ASecondCopyOnTheSameDataDirectorySaysSoAndExits) {
  if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built";
  testsupport::TempDir dir("locked");
  fs::path data = dir.path / "data";
  fs::create_directories(data);
  // The test process plays the first copy. The lock is kept in a variable that lives past the run,
  // so the directory is still taken when the game starts.
  auto first = engine::DataDirectoryLock::Acquire(data);
  ASSERT_TRUE(first.ok()) << first.error();
  ProgramRun run = RunProgram(dir.path, "", kGame, HeadlessArgs(data));
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find(data.string() + " is in use by another copy of the game"), std::string::npos) << run.err;
}

TEST(HostileInput, AScreenshotCannotLeaveItsFolderThroughALink) {
  if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built";
  testsupport::TempDir dir("shotlink"), outside("outside");
  fs::create_directories(dir.path / "shots");
  // "away/stolen.png" contains no ".." and looks as if it stays inside shots; following the link
  // is what shows that it leads to the other temporary folder.
  fs::create_directory_symlink(outside.path, dir.path / "shots" / "away");
  // The deeper name would have its folder made through the link before the refusal.
  for (const std::string name : {"away/stolen.png", "away/deeper/stolen.png"}) {
    fs::path script = dir.path / "script.json";
    // Writes a script with one step, for example [{"screenshot": "away/stolen.png"}]; the second
    // round overwrites the file.
    std::ofstream(script) << R"([{"screenshot": ")" << name << R"("}])";
    ProgramRun run = RunProgram(dir.path, "", kGame,
                                {"--headless", "--quiet", "--data-dir", (dir.path / "data").string(), "--script",
                                 script.string(), "--screenshot-dir", (dir.path / "shots").string()});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("\"" + name + "\" leads out of the screenshot folder"), std::string::npos) << run.err;
    // The refusal alone is not enough: for the deeper name, a folder made before the check would
    // be left here.
    EXPECT_TRUE(fs::is_empty(outside.path)) << name << " created something outside the screenshot folder";
  }
}

}  // namespace
