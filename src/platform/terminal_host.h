// The terminal front end: the host of a run in a real terminal. It shows the
// in-memory screen through curses and keeps it current, turns the terminal's
// keys into the game's codes, sounds tones (terminal_sound.h) and really
// waits.
// The program tells it the rows of the screen that must be seen (a smaller
// terminal shows a notice until it is enlarged), an information row of its
// own, as wide as the terminal, that the front end asks it for whenever it
// shows the screen, and lines to show below them where the terminal has room
// for all; the lines go again at the end, and so does the information row
// unless the program leaves a last one there.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/key_buffer.h"
#include "platform/terminal_layout.h"
#include "platform/terminal_sound.h"

namespace quillmere {

class TerminalHost final : public Host {
 public:
  TerminalHost(const TerminalLayout& layout, SoundChoice sound);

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
  void tone(unsigned hz, unsigned ms) override;
  void upkeep() override;
  void redraw() override;
  int key_descriptor() const override;

 private:
  void show();
  bool show_info(bool now);
  bool show_last_info();
  void show_legend(bool shown);
  void set_leaving();
  void repaint();
  void take(int curses_key);
  void check_input();

  TerminalSound sound_;
  KeyBuffer typed_;  // read from the terminal, not yet by the game
  std::chrono::steady_clock::time_point last_poll_{};
  std::chrono::steady_clock::time_point last_info_{};
  ScreenCell info_line_[WIDEST_INFO_ROW]{};
  const TerminalLayout layout_;
  bool finishing_ = false;
  bool legend_shown_ = false;
  bool info_shown_ = false;
};

// The whole life of a program in the terminal: checks that standard input
// and output are terminals that can place the cursor, takes the terminal
// over, runs the program with the terminal host installed and gives the
// terminal back. Returns the exit status: 0, or 1 after a one-line message on
// standard error (starting with name) when there is no terminal to use. A
// signal, or the terminal going away, ends the process from within.
int run_in_terminal(const char* name, void (*program)(), const TerminalLayout& layout);

}  // namespace quillmere
