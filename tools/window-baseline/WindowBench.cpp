// Runs the game and the bare window side by side and prints, per figure, the game's median, the
// baseline's median from the same run, their ratio and the goal:
//   start to first frame: the game (splash) against bare-window --text;
//   idle CPU: the game on the play scene against bare-window, after a warm-up;
//   peak RSS of the idle game against bare-window --text idling as long (SDL_ttf and a font loaded,
//   as the game has them).
// A program's first frame is the moment its "first frame shown" line reaches our pipe. Needs a
// display (run it under xvfb-run; bench/run-perf.sh does).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr const char* kMarker = "first frame shown";

struct Child {
  pid_t pid = -1;
  int err = -1;  // the read end of its stderr
  std::string seen;
};

Child Spawn(const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 2);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  return {pid, fds[0], {}};
}

// Reads the child's stderr until `until`; true as soon as `marker` shows (when one is given).
bool Drain(Child& c, Clock::time_point until, const char* marker) {
  char buf[4096];
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{c.err, POLLIN, 0};
    if (poll(&p, 1, int(left)) <= 0) continue;
    ssize_t n = read(c.err, buf, sizeof buf);
    if (n <= 0) return false;  // the child closed its stderr: it has ended
    if (marker) {
      c.seen.append(buf, size_t(n));
      if (c.seen.find(marker) != std::string::npos) return true;
      if (c.seen.size() > 65536) c.seen.erase(0, c.seen.size() - 256);
    }
  }
}

void Stop(Child& c) {
  if (c.pid <= 0) return;
  kill(c.pid, SIGTERM);
  Drain(c, Clock::now() + std::chrono::seconds(5), nullptr);
  int status = 0;
  if (waitpid(c.pid, &status, WNOHANG) == 0) {
    kill(c.pid, SIGKILL);
    waitpid(c.pid, &status, 0);
  }
  close(c.err);
  c.pid = -1;
}

// User plus system CPU seconds of every thread of the process.
double CpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), {});
  size_t close = s.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(s.substr(close + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stol(field);
  return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

double PeakRssMb(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Milliseconds from the start of the process to its first frame; negative when none came.
double StartMs(const std::vector<std::string>& argv) {
  auto t0 = Clock::now();
  Child c = Spawn(argv);
  if (c.pid <= 0) return -1;
  bool shown = Drain(c, t0 + std::chrono::seconds(30), kMarker);
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  Stop(c);
  return shown ? ms : -1;
}

struct Idle {
  double cpuPercent = -1, rssMb = 0;
};

Idle IdleRun(const std::vector<std::string>& argv, double warmupSeconds, double seconds) {
  Child c = Spawn(argv);
  Idle out;
  if (c.pid <= 0 || !Drain(c, Clock::now() + std::chrono::seconds(30), kMarker)) {
    Stop(c);
    return out;
  }
  Drain(c, Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(warmupSeconds)),
        nullptr);
  double cpu0 = CpuSeconds(c.pid);
  auto t0 = Clock::now();
  Drain(c, t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)), nullptr);
  double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  out.cpuPercent = 100.0 * (CpuSeconds(c.pid) - cpu0) / wall;
  out.rssMb = PeakRssMb(c.pid);
  Stop(c);
  return out;
}

void Row(const char* figure, double game, double bare, const char* unit, double goal) {
  double ratio = bare > 0 ? game / bare : 0;
  std::printf("| %s | %.1f %s | %.1f %s | %.2fx | <= %.1fx | %s |\n", figure, game, unit, bare, unit, ratio, goal,
              game >= 0 && bare > 0 && ratio <= goal ? "met" : "NOT met");
}

int Usage(int code) {
  std::fprintf(code ? stderr : stdout,
               "usage: window-bench --game PATH --bare PATH --data-dir DIR [--runs N] [--idle-seconds S]\n"
               "  Starts the game and the bare window alternately N times (default 15) for the start figure,\n"
               "  then idles each for S seconds (default 10) for the CPU and memory figures. Needs a display.\n");
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::string game, bare, dataDir;
  int runs = 15;
  double idleSeconds = 10;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") return Usage(0);
    if (i + 1 >= argc) {
      std::fprintf(stderr, "window-bench: %s needs a value\n", a.c_str());
      return Usage(2);
    }
    std::string v = argv[++i];
    if (a == "--game")
      game = v;
    else if (a == "--bare")
      bare = v;
    else if (a == "--data-dir")
      dataDir = v;
    else if (a == "--runs")
      runs = std::max(1, std::atoi(v.c_str()));
    else if (a == "--idle-seconds")
      idleSeconds = std::max(1.0, std::atof(v.c_str()));
    else {
      std::fprintf(stderr, "window-bench: unknown option \"%s\"\n", a.c_str());
      return Usage(2);
    }
  }
  if (game.empty() || bare.empty() || dataDir.empty()) return Usage(2);

  const std::vector<std::string> gameStart{game, "--data-dir", dataDir};
  const std::vector<std::string> gamePlay{game, "--data-dir", dataDir, "--scene", "1"};
  const std::vector<std::string> bareText{bare, "--text"}, bareWindow{bare};
  // One run of each first, so both meet warm file caches and the game a made data folder.
  if (StartMs(gameStart) < 0 || StartMs(bareText) < 0) {
    std::fprintf(stderr, "window-bench: a program showed no first frame; is there a display?\n");
    return 1;
  }
  std::vector<double> gameMs, bareMs;
  for (int i = 0; i < runs; ++i) {
    gameMs.push_back(StartMs(gameStart));
    bareMs.push_back(StartMs(bareText));
  }
  Idle g = IdleRun(gamePlay, 1.0, idleSeconds), b = IdleRun(bareWindow, 1.0, idleSeconds);
  Idle t = IdleRun(bareText, 1.0, idleSeconds);

  std::printf("| figure | game | baseline | ratio | goal | |\n|---|---|---|---|---|---|\n");
  Row("start to first frame (median)", Median(gameMs), Median(bareMs), "ms", 1.3);
  Row("window idle on the play scene, CPU", g.cpuPercent, b.cpuPercent, "% of a core", 1.2);
  Row("peak RSS while idle (baseline with one text)", g.rssMb, t.rssMb, "MB", 1.2);
  return 0;
}
