#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline const std::filesystem::path kGame = std::filesystem::path(ONELINE_BINARY_DIR) / "oneline";
inline const std::filesystem::path kHostileFixtures =
    std::filesystem::path(ONELINE_SOURCE_DIR) / "tests" / "fixtures" / "hostile";

inline std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ProgramRun {
  int exitCode = -1;
  std::string err;
};

// Runs a program of ours to its end; `env` goes in front (`env -u DISPLAY`), `timeout` guards a hang.
inline ProgramRun RunProgram(const std::filesystem::path& dir, const std::string& env,
                             const std::filesystem::path& program, const std::vector<std::string>& args) {
  std::string command = env + " timeout 60 " + Quote(program.string());
  for (const auto& a : args) command += " " + Quote(a);
  std::filesystem::path err = dir / "stderr.txt";
  command += " >" + Quote(err.string()) + " 2>&1 </dev/null";
  int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(err)};
}

// Root may write anything: a test of a read-only file runs the program as nobody, owning `owned`.
// The prefix to put in front of the command, "" when not root.
inline std::string AsNobodyWhenRoot(const std::vector<std::filesystem::path>& owned) {
  if (::geteuid() != 0) return "";
  for (const auto& path : owned)
    if (::chown(path.c_str(), 65534, 65534) != 0) return "false";
  return "setpriv --reuid=65534 --regid=65534 --clear-groups";
}

}  // namespace testsupport
