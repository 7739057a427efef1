// The terminal's modes as they were before the program took the terminal
// over, and their return on every way out: the normal end, every signal whose
// usual action ends the process (a hang-up, an interrupt, a kill, the user
// and timer signals, a crash), and the loss of the terminal itself. The
// signal handlers use only async-signal-safe calls (write, tcsetattr,
// sigaction, raise), so they can run wherever the program was interrupted;
// they then let the signal take its usual course. A write past the file-size
// limit or into a closed pipe is left to fail as a write error instead of
// ending the program.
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

// The normal way out: the signals' former actions and the saved modes come
// back.
void restore_terminal_modes();

// The terminal has gone (its input ends or fails): gives back what can be
// given back and ends the process as a hang-up would, even where the
// hang-up signal itself is blocked or ignored.
[[noreturn]] void end_as_hung_up();

}  // namespace quillmere
