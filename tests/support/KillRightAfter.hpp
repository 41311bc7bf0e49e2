#pragma once
// A write that must survive the process being killed right after it: the write runs in a forked
// child, which signals once it returns and is then killed with SIGKILL.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testsupport {

struct KilledChild {
  bool forked = false;  // the pipe and the fork worked, and the child was waited for
  bool wrote = false;   // the child's write returned before the kill
  int status = 0;       // as waitpid gave it
};

// `write` returns false when it could not open its store; the child then exits 2 without signalling.
inline KilledChild KillRightAfter(const std::function<bool()>& write) {
  KilledChild result;
  int ready[2];
  if (pipe(ready) != 0) return result;
  pid_t child = fork();
  if (child < 0) return result;
  if (child == 0) {
    close(ready[0]);
    if (!write()) _exit(2);
    char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) _exit(3);
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  ssize_t got = read(ready[0], &byte, 1);
  kill(child, SIGKILL);
  close(ready[0]);
  result.forked = waitpid(child, &result.status, 0) == child;
  result.wrote = got == 1;
  return result;
}

}  // namespace testsupport
