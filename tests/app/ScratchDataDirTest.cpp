/*
 * Starts the built game as a separate process with its home, data and temporary folders redirected
 * into a test folder, then judges the run by its exit status, its log and what is left on disk.
 * The log is the link between the two halves: the scratch folder's name is read from it and then
 * looked up in the file system. The same test body runs once headless and once with a window.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(ONELINE_BINARY_DIR) / "oneline";

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ScratchDataDir : public testing::TestWithParam<const char*> {};

// A scripted run given no --data-dir answers the consent form, plays and writes progress: all of it
// lands in a temporary folder the log names and the run removes, never in the player's own folder,
// headless or in the window.
TEST_P(ScratchDataDir, AScriptedRunWithoutDataDirLeavesThePlayersDataAlone) {
  if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built";
  testsupport::TempDir dir("scratch");
  fs::path home = dir.path / "home";
  // This is where the game's data would go under the XDG_DATA_HOME set below. It is deliberately
  // not created here, so finding it after the run means the game made it.
  fs::path players = home / "data" / "oneline";
  fs::create_directories(home);
  fs::path script = dir.path / "script.json";
  std::ofstream(script) << R"([{"wait": 0.5}, {"press": "ConsentAcceptAllButton"}, {"wait": 0.2},
    {"press": "HowToPlayCloseButton"}, {"prefs": {"OneLineLevel": 3}}, {"frames": 2}])";
  fs::path err = dir.path / "stderr.txt";
  // The mode is left unquoted so that "--window 540x960" reaches the game as two arguments, while
  // paths are quoted. SDL's dummy driver lets the window mode run without a display, and timeout
  // turns a hung run into a non-zero status.
  std::string command = "HOME='" + home.string() + "' XDG_DATA_HOME='" + (home / "data").string() + "' TMPDIR='" +
                        dir.path.string() + "' SDL_VIDEODRIVER=dummy timeout 60 '" + kGame.string() + "' " +
                        GetParam() + " --scene 1 --script '" + script.string() + "' >'" + err.string() + "' 2>&1";
  int status = std::system(command.c_str());
  std::string log = Slurp(err);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;

  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex("using the fresh temporary data directory (\\S+)"))) << log;
  fs::path scratch = m[1].str();
  EXPECT_EQ(scratch.parent_path(), dir.path) << "made under TMPDIR";
  EXPECT_NE(log.find("data directory: " + scratch.string()), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(scratch)) << "removed when the run ends";
  EXPECT_FALSE(fs::exists(players)) << "the player's folder is never made or written";
}

// Test names may not contain dashes or spaces, so the name comes from the index and not from the
// option text; a new mode needs a name of its own here.
INSTANTIATE_TEST_SUITE_P(Modes, ScratchDataDir, testing::Values("--headless", "--window 540x960"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Headless" : "InTheWindow"); });

}  // namespace
