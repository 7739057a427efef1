// The terminal front end: the host of a run in a real terminal. It shows the
// in-memory screen through curses and keeps it current, turns the terminal's
// keys into the game's codes, sounds tones as the bell and really waits.
// The program tells it the rows of the screen that must be seen (a smaller
// terminal shows a notice until it is enlarged) and lines of its own to show
// below them where the terminal has room for all, which go again at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "platform/host.h"
#include "platform/key_buffer.h"

namespace quillmere {

// What a program shows in the terminal besides its in-memory screen.
struct TerminalLayout {
  const char* title;   // names the program in the notice of a terminal too small
  int rows_needed;     // the screen's rows 1 .. rows_needed, all 80 columns
  int legend_first_row;
  std::span<const std::string> legend;  // none for no legend
};

class TerminalHost final : public Host {
 public:
  explicit TerminalHost(const TerminalLayout& layout) : layout_(layout) {}

  // Takes the terminal over; on failure says why and leaves it untouched.
  bool start(std::string& error);
  // Shows the final picture and gives the terminal back with its modes as
  // found, the picture left standing and the cursor where the console's is.
  void finish();

  bool key_waiting() override;
  std::uint8_t read_key() override;
  void tone_on(unsigned hz) override;
  void tone_off() override;
  void delay_ms(unsigned ms) override;
  void ring_bell() override;

 private:
  void show();
  void show_legend(bool shown);
  void repaint();
  void take(int curses_key);
  void check_input();

  KeyBuffer typed_;  // read from the terminal, not yet by the game
  std::chrono::steady_clock::time_point last_poll_{};
  const TerminalLayout layout_;
  bool finishing_ = false;
  bool legend_shown_ = false;
};

// The whole life of a program in the terminal: checks that standard input
// and output are terminals that can place the cursor, takes the terminal
// over, runs the program with the terminal host installed and gives the
// terminal back. Returns the exit status: 0, or 1 after a one-line message on
// standard error (starting with name) when there is no terminal to use. A
// signal, or the terminal going away, ends the process from within.
int run_in_terminal(const char* name, void (*program)(), const TerminalLayout& layout);

}  // namespace quillmere
