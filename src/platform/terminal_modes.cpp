#include "platform/terminal_modes.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillmere {

namespace {

constexpr int RESTORING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT,
                                     SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Plain static storage: the handlers read it, so it must not move or be
// freed while they may run.
constexpr std::size_t LEAVING_CAPACITY = 256;
char leaving[LEAVING_CAPACITY];
volatile sig_atomic_t leaving_length = 0;

int terminal_fd = -1;
termios saved_modes;

void restore_and_reraise(int signal_number) {
  const int saved_errno = errno;
  if (leaving_length > 0) {
    [[maybe_unused]] const ssize_t written =
        write(terminal_fd, leaving, static_cast<std::size_t>(leaving_length));
  }
  tcsetattr(terminal_fd, TCSADRAIN, &saved_modes);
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
  for (int signal_number : RESTORING_SIGNALS) sigaddset(&action.sa_mask, signal_number);
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  for (int signal_number : RESTORING_SIGNALS) sigaction(signal_number, &action, nullptr);
}

void restore_terminal_modes() {
  for (int signal_number : RESTORING_SIGNALS) signal(signal_number, SIG_DFL);
  tcsetattr(terminal_fd, TCSADRAIN, &saved_modes);
}

}  // namespace quillmere
