// A tmux pane on a private tmux server, for driving real programs in a real
// terminal from tests: type keys, read the pane back (text and colours), and
// wait for what should appear by polling rather than by fixed sleeps. The
// server goes with the object.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quillmere::testing {

// A screen as the game's dumps describe it: each row's characters, each
// row's foreground colours as hex digits, and the cursor (1-based). A pane's
// picture also has each row's background colours, '-' for the terminal's
// own.
struct Picture {
  std::vector<std::string> text;
  std::vector<std::string> colours;
  int cursor_column = 0, cursor_row = 0;
  std::vector<std::string> backgrounds;
};

inline constexpr char TERMINAL_BACKGROUND = '-';

// The dumps of a headless run's output, and the last of them.
std::vector<Picture> dumps_of(const std::string& output);
Picture last_dump(const std::string& output);

class TmuxPane {
 public:
  // Runs the shell command in a new pane of the given size, with TERM as
  // tmux sets it unless another terminal description is given.
  TmuxPane(int columns, int rows, const std::string& command, const std::string& terminal = "");
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // Keys in tmux's names (Enter, C-Left, PPage, ...), typed in one go.
  void send(const std::vector<std::string>& keys) const;
  // Bytes as a terminal would send them, in hex ("1b4f77"), whatever the
  // pane's modes.
  void send_bytes(const std::string& hex) const;
  void resize(int columns, int rows) const;

  // Copies all that the program writes to the pane from now on to a file.
  void log_output(const std::string& path) const;

  std::string text() const;
  // A tmux format of the pane, e.g. "#{alternate_on}".
  std::string display(const std::string& format) const;
  // The text with the escape sequences of its attributes and colours.
  std::string styled_text() const;
  // The pane with its colours mapped back to the console's numbering.
  Picture picture() const;

  // Polls until the condition holds; false if it never did in the time.
  // Ends the server, and with it the pane's terminal; the object is then
  // spent.
  void kill_server();

  static bool wait_until(const std::function<bool()>& condition,
                         std::chrono::seconds limit = std::chrono::seconds(60));

 private:
  std::string tmux(const std::string& arguments) const;
  std::string server_;
};

bool tmux_available();

}  // namespace quillmere::testing
