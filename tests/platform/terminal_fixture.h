// What the tests of the real programs in tmux panes share: a fixture that
// runs a program between two readings of the terminal's modes, with a
// prompt after it, and the picture that a terminal should show of a
// headless run's dump (the information row and the legend below the game).
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "support/file_bytes.h"
#include "support/scratch_directory.h"
#include "tmux_pane.h"

namespace quillmere::testing {

// The words of a text, one blank between them.
std::string words_of(const std::string& text);

class Terminal : public ::testing::Test {
 protected:
  void SetUp() override;

  // A shell command that runs the program between two readings of the
  // terminal's modes, notes its process id, and afterwards writes a prompt
  // and stays, so that the pane can be read; the commands of "before" run
  // first. The game keeps its games in the test's directory.
  std::string framed(const std::string& program, const std::string& environment = "",
                     const std::string& before = "") const;

  bool finished() const { return !read_bytes(directory_ + "/after").empty(); }
  // The game has the terminal: keys typed before would meet the shell's modes.
  static bool shows_title(const TmuxPane& pane) {
    return pane.text().find("Quillmere 2.0") != std::string::npos;
  }

  void expect_modes_restored() const;

  int exit_status() const { return std::atoi(read_bytes(directory_ + "/status").c_str()); }
  int pid() const { return std::atoi(read_bytes(directory_ + "/pid").c_str()); }

  // After the program has ended with the status: the terminal as it was, on
  // its main screen, the picture's rows above the exit row as they stood
  // (text) and the shell's prompt below them with nothing under it.
  void expect_left(const TmuxPane& pane, int status, const std::vector<std::string>& rows) const;

  ScratchDirectory scratch_;
  const std::string directory_ = scratch_.root();
  const std::string state_ = directory_ + "/state";
};

inline const std::string BLANK_ROW(SCREEN_COLUMNS, ' ');
inline const std::string LIGHT_GREY_ROW(SCREEN_COLUMNS, '7');

// The shell's prompt stands at the start of the row (1-based).
bool prompt_on_row(const Picture& pane, int row);

// The rows from the given one (1-based) down are blank.
bool blank_from(const Picture& pane, int first_row);

// The information row of the game in memory: its text and colours.
struct InfoRow {
  std::string text, colours;
};

InfoRow info_of_game();

// What a terminal of the given rows shows of a dump: the game's rows, the
// information row below them, the legend in dark grey on its rows when the
// terminal has them all, and blank rows below.
Picture in_terminal(Picture dump, int rows, const InfoRow& info);

// The same with the information row of the game in memory, asked for only
// once the game has run.
Picture in_terminal(const Picture& dump, int rows);

// The whole pane against the picture expected of it.
void expect_same_picture(const Picture& pane, const Picture& expected);
bool same_picture(const Picture& pane, const Picture& expected);
bool same_text(const Picture& pane, const Picture& expected);

// A key in the script's name and in tmux's.
struct Key {
  const char* script;
  const char* tmux;
};

std::string script_of(const std::vector<Key>& keys);
std::vector<std::string> tmux_keys_of(const std::vector<Key>& keys);

// Where the game stands when a signal comes or the terminal goes.
enum class Moment { idle, thinking, prompting };

void PrintTo(Moment moment, std::ostream* out);

// Not every machine has the descriptions of every terminal.
bool described(const char* terminal);

// A test's name for a terminal description: xterm_256color.
std::string terminal_test_name(const ::testing::TestParamInfo<const char*>& test);

}  // namespace quillmere::testing
