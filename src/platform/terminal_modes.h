// The terminal's modes as they were before the program took the terminal
// over, and their return on every way out: the normal end, a kill by
// SIGTERM, SIGHUP, SIGINT or SIGQUIT, and a crash. The signal handlers use
// only async-signal-safe calls (write, tcsetattr, raise), so they can run
// wherever the program was interrupted; they then let the signal take its
// usual course.
#pragma once

#include <string>

namespace quillmere {

// Saves the modes of the terminal on fd; false when fd is no terminal.
bool save_terminal_modes(int fd);

// Bytes written to the terminal before its modes come back after a signal
// (attributes, cursor, keypad back to normal). Set before the handlers are
// installed and again whenever they change.
void set_leaving_sequence(const std::string& bytes);

void install_restoring_handlers();

// The normal way out: the handlers go and the saved modes come back.
void restore_terminal_modes();

}  // namespace quillmere
