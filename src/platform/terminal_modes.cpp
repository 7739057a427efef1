#include "platform/terminal_modes.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillmere {

namespace {

// Every signal whose usual action ends the process, besides the real-time
// ones (below) and the two that only a failing write raises.
constexpr int ENDING_SIGNALS[] = {
    SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
    SIGPROF, SIGXCPU, SIGIO,     SIGPWR,  SIGSYS,  SIGTRAP, SIGSEGV, SIGBUS,
    SIGFPE,  SIGILL,  SIGABRT,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// A write past the file-size limit, or into a pipe without reader, fails
// with an error the program reports rather than killing it mid-save.
constexpr int IGNORED_SIGNALS[] = {SIGXFSZ, SIGPIPE};

// The program's own faults: their handler must run even where the starting
// shell ignored them, since the fault repeats when the handler returns.
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// Room for the actions found at start, indexed by signal number.
constexpr int SIGNAL_SLOTS = 65;

// Plain static storage: the handlers read it, so it must not move or be
// freed while they may run.
constexpr std::size_t LEAVING_CAPACITY = 256;
char leaving[LEAVING_CAPACITY];
volatile sig_atomic_t leaving_length = 0;

int terminal_fd = -1;
termios saved_modes;

struct sigaction found_actions[SIGNAL_SLOTS];
bool handled[SIGNAL_SLOTS];

bool is_crash_signal(int signal_number) {
  for (int crash : CRASH_SIGNALS)
    if (crash == signal_number) return true;
  return false;
}

template <typename Visit>
void for_each_ending_signal(Visit visit) {
  for (int signal_number : ENDING_SIGNALS) visit(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX && signal_number < SIGNAL_SLOTS;
       ++signal_number)
    visit(signal_number);
}

void give_terminal_back() {
  if (leaving_length > 0) {
    [[maybe_unused]] const ssize_t written =
        write(terminal_fd, leaving, static_cast<std::size_t>(leaving_length));
  }
  tcsetattr(terminal_fd, TCSADRAIN, &saved_modes);
}

void restore_and_reraise(int signal_number) {
  const int saved_errno = errno;
  give_terminal_back();
  errno = saved_errno;
  // The handler was installed to run once: the signal raised again is
  // delivered with its usual action when this handler returns.
  raise(signal_number);
}

}  // namespace

bool save_terminal_modes(int fd) {
  if (tcgetattr(fd, &saved_modes) != 0) return false;
  terminal_fd = fd;
  return true;
}

void set_leaving_sequence(const std::string& bytes) {
  leaving_length = 0;
  const std::size_t length = bytes.size() < LEAVING_CAPACITY ? bytes.size() : LEAVING_CAPACITY;
  std::memcpy(leaving, bytes.data(), length);
  leaving_length = static_cast<sig_atomic_t>(length);
}

void install_restoring_handlers() {
  struct sigaction action {};
  action.sa_handler = restore_and_reraise;
  // One restoring handler at a time: a second signal waits for the first.
  sigemptyset(&action.sa_mask);
  for_each_ending_signal([&](int signal_number) { sigaddset(&action.sa_mask, signal_number); });
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  for_each_ending_signal([&](int signal_number) {
    sigaction(signal_number, nullptr, &found_actions[signal_number]);
    // A signal the starting shell ignores (a hang-up under nohup) stays
    // ignored.
    if (found_actions[signal_number].sa_handler == SIG_IGN && !is_crash_signal(signal_number))
      return;
    handled[signal_number] = sigaction(signal_number, &action, nullptr) == 0;
  });
  for (int signal_number : IGNORED_SIGNALS) signal(signal_number, SIG_IGN);
}

void restore_terminal_modes() {
  for_each_ending_signal([](int signal_number) {
    if (handled[signal_number]) sigaction(signal_number, &found_actions[signal_number], nullptr);
    handled[signal_number] = false;
  });
  tcsetattr(terminal_fd, TCSADRAIN, &saved_modes);
}

void end_as_hung_up() {
  give_terminal_back();
  signal(SIGHUP, SIG_DFL);
  sigset_t hang_up;
  sigemptyset(&hang_up);
  sigaddset(&hang_up, SIGHUP);
  sigprocmask(SIG_UNBLOCK, &hang_up, nullptr);
  raise(SIGHUP);
  _exit(128 + SIGHUP);
}

}  // namespace quillmere
