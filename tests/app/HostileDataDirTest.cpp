/*
 * Runs the built game as a separate process on data directories prepared to cause trouble, then
 * judges it by its exit code, its error output and what is left on disk. Each test lays out a
 * temporary folder, makes real stores with the engine's own classes where it needs them, and sets
 * permissions last. The folders hold planted FIFOs, links and folders, loose or read-only modes,
 * or links that steer the run's outputs onto the game's own files. Without a built game the tests
 * are skipped.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/PreferenceStore.hpp"
#include "engine/SqliteStores.hpp"
#include "engine/TextStore.hpp"
#include "tests/support/ProgramRun.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::kGame;
using testsupport::ProgramRun;
using testsupport::RunProgram;

// The settings most runs here share; a test with further flags appends them to the returned
// vector.
std::vector<std::string> HeadlessArgs(const fs::path& data, const fs::path& script) {
  return {"--headless", "--quiet", "--data-dir", data.string(), "--script", script.string()};
}

fs::path OkScript() { return testsupport::kHostileFixtures / "script-ok.json"; }

// Reads the entry itself, not what a link points to. The mask keeps the nine rwx bits and drops
// set-user-ID, set-group-ID and sticky, so the result can be compared with plain modes such as
// 0700.
fs::perms Mode(const fs::path& path) { return fs::symlink_status(path).permissions() & fs::perms::all; }

// One thing planted under one of the game's file names, with the words the refusal uses for it.
struct PlantedCase {
  const char* name;
  const char* file;  // in the data directory
  const char* kind;  // "fifo", "folder", "link" (to a file outside) or "dangling" (a link to nothing)
  // Fills the gap in "<path> is <said>, where the game keeps a file of its own". Both kinds of
  // link are described as "a symbolic link".
  const char* said;
};

class PlantedFile : public testing::TestWithParam<PlantedCase> {};

// Whatever stands where a file of the game's belongs, the game refuses it by name at start: it never
// blocks on a FIFO, writes through a link or creates the link's target.
TEST_P(PlantedFile, IsRefusedByNameAtStart) {
  if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built";
  const PlantedCase& c = GetParam();
  testsupport::TempDir dir("planted");
  // The target lies beside the data directory, not in it, so a write or a creation through the
  // link shows up outside.
  fs::path data = dir.path / "data", planted = data / c.file, target = dir.path / "target";
  fs::create_directory(data, dir.path);
  // Makes the folder private from the start, so the planted entry is the one thing wrong with it.
  fs::permissions(data, fs::perms::owner_all);
  std::string kind = c.kind;
  if (kind == "fifo") {
    // Nobody opens the other end of this FIFO, so a plain blocking open for reading or writing
    // would wait for ever instead of giving exit code 2.
    ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
  } else if (kind == "folder") {
    fs::create_directory(planted);
  } else {
    // Only "link" gets a target with content; for "dangling" the same link is made to a path that
    // does not exist.
    if (kind == "link") std::ofstream(target) << "kept";
    fs::create_symlink(target, planted);
  }
  ProgramRun run = RunProgram(dir.path, "", kGame, HeadlessArgs(data, OkScript()));
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find(planted.string() + " is " + c.said + ", where the game keeps a file of its own"),
            std::string::npos)
      << run.err;
  if (kind == "link") {
    // The old content shows that nothing was written or truncated through the link.
    EXPECT_EQ(testsupport::Slurp(target), "kept");
  }
  if (kind == "dangling") {
    // Opening a dangling link with permission to create makes the file it points to, so the
    // target's absence shows that no such open took place.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
  }
  // A preference store that appeared during the run would mean it was opened before the planted
  // file was noticed. Cases that plant prefs.sqlite3 themselves are left out, since the folder
  // planted there does exist.
  EXPECT_FALSE(fs::exists(data / "prefs.sqlite3") && std::string(c.file) != "prefs.sqlite3")
      << "nothing is opened before the check";
}

// The names end up in the test names, so GoogleTest needs them unique and made of letters and
// digits. The -wal case covers a file SQLite keeps beside the database, not just the database
// itself.
INSTANTIATE_TEST_SUITE_P(DataDirectory, PlantedFile,
                         testing::Values(PlantedCase{"EventsFifo", "events.jsonl", "fifo", "a FIFO"},
                                         PlantedCase{"EventsLink", "events.jsonl", "link", "a symbolic link"},
                                         PlantedCase{"LogFifo", "oneline.log", "fifo", "a FIFO"},
                                         PlantedCase{"LogLink", "oneline.log", "link", "a symbolic link"},
                                         PlantedCase{"PrefsDangling", "prefs.sqlite3", "dangling", "a symbolic link"},
                                         PlantedCase{"PrefsFolder", "prefs.sqlite3", "folder", "a folder"},
                                         PlantedCase{"PrefsLogFifo", "prefs.sqlite3-wal", "fifo", "a FIFO"},
                                         PlantedCase{"DefaultsDangling", "defaults.sqlite3", "dangling",
                                                     "a symbolic link"},
                                         PlantedCase{"DefaultsFifo", "defaults.sqlite3", "fifo", "a FIFO"},
                                         PlantedCase{"LockFifo", "oneline.lock", "fifo", "a FIFO"},
                                         PlantedCase{"LockLink", "oneline.lock", "link", "a symbolic link"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder others may write in, and store files others may read, are made private with one log line.
TEST(HostileDataDir, LoosePermissionsAreTightenedWithOneLogLine) {
  if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built";
  testsupport::TempDir dir("loose");
  fs::path data = dir.path / "data";
  fs::create_directory(data);
  ASSERT_TRUE(engine::SqlitePreferenceStore::Open(data / "prefs.sqlite3").ok());
  // Opening the stream is what creates the file; it has to exist before its mode can be set.
  std::ofstream(data / "events.jsonl") << "";
  // Modes are set after creation because the umask shapes the mode a new file gets. These give
  // 0777 for the folder, 0644 for the store and 0604 for the events, the same numbers the log line
  // is expected to show.
  fs::permissions(data, fs::perms::all);
  fs::permissions(data / "prefs.sqlite3",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(data / "events.jsonl", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  // The arguments of HeadlessArgs without --quiet, because this test reads a log line from the
  // error output.
  ProgramRun run =
      RunProgram(dir.path, "", kGame, {"--headless", "--data-dir", data.string(), "--script", OkScript().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Mode(data), fs::perms::owner_all);
  EXPECT_EQ(Mode(data / "prefs.sqlite3"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Mode(data / "events.jsonl"), fs::perms::owner_read | fs::perms::owner_write);
  std::string line = "data directory: " + data.string() + " was open to others; made private: data 0777 -> 0700";
  auto at = run.err.find(line);
  ASSERT_NE(at, std::string::npos) << run.err;
  // Searching from one past the first match finds a second copy of the line, if there is one.
  EXPECT_EQ(run.err.find(line, at + 1), std::string::npos) << "one line";
  // The search starts at the folder's part, so the changes to the files have to be reported after
  // it.
  EXPECT_NE(run.err.find("prefs.sqlite3 0644 -> 0600", at), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("events.jsonl 0604 -> 0600", at), std::string::npos) << run.err;
}

// The default-values store is checked as the preference store is: at start, before any answer of
// the player's can be lost.
TEST(HostileDataDir, AReadOnlyDefaultsStoreStopsTheGameAtStart) {
  if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built";
  testsupport::TempDir dir("readonly-defaults");
  fs::path data = dir.path / "data";
  fs::create_directory(data);
  ASSERT_TRUE(engine::SqliteTextStore::Open(data / "defaults.sqlite3").ok());
  // Opens the temporary folder to other users, so that the game can still reach the data directory
  // when it runs as nobody.
  fs::permissions(dir.path, fs::perms::all);
  fs::permissions(data / "defaults.sqlite3", fs::perms::owner_read);
  // Root is not held back by file modes, so under root a read-only store would still be writable.
  // The returned text goes to RunProgram, which then starts the game as another user.
  std::string as = testsupport::AsNobodyWhenRoot({data, data / "defaults.sqlite3"});
  ProgramRun run = RunProgram(dir.path, as, kGame, HeadlessArgs(data, OkScript()));
  // The script itself is a good one, so exit code 2 comes from the store and not from the run.
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find((data / "defaults.sqlite3").string() + ": the file is read-only"), std::string::npos)
      << run.err;
}

// --state and screenshots can never name, replace or reach a file the game keeps in its data
// directory, whatever path or link leads there; other files beside them are fine.
TEST(HostileDataDir, TheRunsOutputsNeverReplaceTheGamesOwnFiles) {
  if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built";
  testsupport::TempDir dir("outputs");
  fs::path data = dir.path / "data";
  fs::create_directory(data);
  ASSERT_TRUE(engine::SqlitePreferenceStore::Open(data / "prefs.sqlite3").ok());
  // Refused runs must leave the store as it was, so one copy of its bytes serves the whole loop.
  std::string before = testsupport::Slurp(data / "prefs.sqlite3");
  // A second name for the data directory: comparing path texts would not notice that
  // alias/oneline.lock is a file of the game's.
  fs::create_directory_symlink(data, dir.path / "alias");
  fs::create_symlink(data / "prefs.sqlite3", dir.path / "state-link.json");
  // The link has a harmless name inside the data directory, but writing a picture through it would
  // overwrite the preference store.
  fs::create_symlink(data / "prefs.sqlite3", data / "x.png");
  fs::path shot = dir.path / "shot.json";
  std::ofstream(shot) << R"([{"wait": 0.1}, {"screenshot": "x.png"}])";
  fs::path upward = dir.path / "shots" / "up.json";
  fs::create_directories(upward.parent_path());
  // Makes "store/x.png" pass two links: store leads to the data directory, and x.png there leads
  // to prefs.sqlite3.
  fs::create_directory_symlink(data, dir.path / "shots" / "store");
  std::ofstream(upward) << R"([{"screenshot": "store/x.png"}])";
  // extra holds a flag and its value, so extra[1] is the path and labels a failure; said is the
  // part of the message that must appear.
  struct Case {
    std::vector<std::string> extra;
    fs::path script;
    const char* said;
  } cases[] = {
      {{"--state", (data / "prefs.sqlite3").string()}, OkScript(), "names a file the game keeps in its data"},
      {{"--state", (data / "prefs.sqlite3-wal").string()}, OkScript(), "names a file the game keeps in its data"},
      {{"--state", (dir.path / "alias" / "oneline.lock").string()}, OkScript(), "names a file the game keeps"},
      {{"--state", (dir.path / "state-link.json").string()}, OkScript(), "names a file the game keeps"},
      {{"--screenshot-dir", data.string()}, shot, "\"x.png\" leads to a file the game keeps in its data"},
      {{"--screenshot-dir", (dir.path / "shots").string()}, upward, "\"store/x.png\" leads"},
  };
  for (const auto& c : cases) {
    auto args = HeadlessArgs(data, c.script);
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ProgramRun run = RunProgram(dir.path, "", kGame, args);
    EXPECT_EQ(run.exitCode, 2) << c.extra[1] << ": " << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << c.extra[1] << ": " << run.err;
    EXPECT_EQ(testsupport::Slurp(data / "prefs.sqlite3"), before) << c.extra[1];
    // Writing to a temporary file and renaming it over x.png would replace the link and leave the
    // store's bytes alone, so the comparison above would miss it.
    EXPECT_TRUE(fs::is_symlink(data / "x.png")) << c.extra[1];
  }
  // A state file of its own beside the stores is written.
  auto args = HeadlessArgs(data, OkScript());
  // Guards against refusing too much: a name that is not the game's own is allowed even in the
  // data directory.
  args.insert(args.end(), {"--state", (data / "state.json").string()});
  ProgramRun run = RunProgram(dir.path, "", kGame, args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_regular_file(data / "state.json"));
}

// In the window too: the frame log and a script's screenshots never replace the game's own files.
TEST(HostileDataDir, TheWindowsOutputsNeverReplaceTheGamesOwnFiles) {
  if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built";
  testsupport::TempDir dir("window-outputs");
  fs::path data = dir.path / "data";
  fs::create_directory(data);
  ASSERT_TRUE(engine::SqlitePreferenceStore::Open(data / "prefs.sqlite3").ok());
  std::string before = testsupport::Slurp(data / "prefs.sqlite3");
  // Reaches the store from outside the data directory, so the frame log's path has to be followed
  // through the link to be refused.
  fs::create_symlink(data / "prefs.sqlite3", dir.path / "log-link.jsonl");
  fs::create_symlink(data / "prefs.sqlite3", data / "x.png");
  fs::path shot = dir.path / "shot.json";
  std::ofstream(shot) << R"([{"wait": 0.1}, {"screenshot": "x.png"}])";
  // For the frame log, said is just the flag's name; the screenshot case asks for the reason as
  // well.
  struct Case {
    std::vector<std::string> extra;
    fs::path script;
    const char* said;
  } cases[] = {
      {{"--frame-log", (data / "prefs.sqlite3").string()}, OkScript(), "--frame-log"},
      {{"--frame-log", (dir.path / "log-link.jsonl").string()}, OkScript(), "--frame-log"},
      {{"--screenshot-dir", data.string()}, shot, "\"x.png\" leads to a file the game keeps"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--window",    "540x960",  "--quiet",        "--data-dir",
                                     data.string(), "--script", c.script.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    // SDL's dummy drivers let the window version run on a machine without a display or a sound
    // device.
    ProgramRun run = RunProgram(dir.path, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", kGame, args);
    // Asks for failure of some kind, where the headless tests ask for exit code 2.
    EXPECT_NE(run.exitCode, 0) << c.extra[1] << ": " << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << c.extra[1] << ": " << run.err;
    EXPECT_EQ(testsupport::Slurp(data / "prefs.sqlite3"), before) << c.extra[1];
    EXPECT_TRUE(fs::is_symlink(data / "x.png")) << c.extra[1];
  }
}

}  // namespace
