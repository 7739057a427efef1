// Runs a program with the hang-up signal blocked, as a program started from
// a shell that blocks it finds itself: a terminal that goes away then sends
// no signal that could end it.
#include <signal.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: hang_up_blocked PROGRAM [ARGUMENT ...]\n", stderr);
    return 2;
  }
  sigset_t hang_up;
  sigemptyset(&hang_up);
  sigaddset(&hang_up, SIGHUP);
  sigprocmask(SIG_BLOCK, &hang_up, nullptr);
  execv(argv[1], argv + 1);
  std::perror(argv[1]);
  return 127;
}
