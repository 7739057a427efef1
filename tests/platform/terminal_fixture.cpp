/*
 * Helpers behind the tmux tests of the terminal front end. Terminal::framed writes a shell script
 * into the test's scratch directory that leaves the terminal modes before and after the run, the
 * program's pid and its exit status there as files, then prints a prompt and sleeps so the pane
 * stays readable. finished, exit_status, pid, expect_modes_restored and expect_left read those
 * files back, so they only hold once the framed command has run in a pane. in_terminal turns a
 * headless dump into the expected pane by fitting it to the terminal's rows and laying the
 * information row and the legend over it; the comparisons ignore the colour of blank cells.
 */
#include "terminal_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "console_ui/command_table.h"
#include "console_ui/info_line.h"
#include "console_ui/screen_layout.h"

namespace quillmere::testing {

std::string words_of(const std::string& text) {
  std::istringstream in(text);
  std::string words;
  // Runs of whitespace collapse to one blank and the ends are trimmed, so "  a\n  b " gives "a b"
  // and blank text gives "".
  for (std::string word; in >> word;) words += (words.empty() ? "" : " ") + word;
  return words;
}

void Terminal::SetUp() {
  if (!tmux_available()) GTEST_SKIP() << "tmux is not installed";
}

std::string Terminal::framed(const std::string& program, const std::string& environment,
                             const std::string& before) const {
  const std::string script = directory_ + "/run.sh";
  // The program runs through sh -c so that $$ is written first and exec then puts the program in
  // that same process, which makes the pid file name the program itself.
  std::ofstream(script) << before << "\n"
                        << "unset NO_COLOR\n"
                        << "export XDG_STATE_HOME=" << state_ << "\n"
                        << "stty -g > " << directory_ << "/before\n"
                        << "sh -c 'echo $$ > " << directory_ << "/pid; exec " << environment
                        << program << "'\n"
                        << "echo $? > " << directory_ << "/status\n"
                        << "stty -g > " << directory_ << "/after\n"
                        << "printf '$ '\n"
                        << "exec sleep 600\n";
  return "sh " + script;
}

void Terminal::expect_modes_restored() const {
  ASSERT_TRUE(TmuxPane::wait_until([&] { return finished(); })) << "the program did not end";
  // Compares the two stty -g outputs byte for byte, so any terminal mode the program leaves
  // changed fails here.
  EXPECT_EQ(read_bytes(directory_ + "/after"), read_bytes(directory_ + "/before"));
}

bool prompt_on_row(const Picture& pane, int row) {
  return static_cast<int>(pane.text.size()) >= row && pane.text[row - 1].starts_with("$ ");
}

bool blank_from(const Picture& pane, int first_row) {
  // A first_row past the last row makes the loop empty, which counts as blank.
  for (std::size_t row = first_row - 1; row < pane.text.size(); ++row)
    if (pane.text[row].find_first_not_of(' ') != std::string::npos) return false;
  return true;
}

namespace {

// The first row from the exit row down that holds the prompt, or 0.
int prompt_row_of(const Picture& pane) {
  for (int row = EXIT_ROW; row <= static_cast<int>(pane.text.size()); ++row)
    if (prompt_on_row(pane, row)) return row;
  return 0;
}

// The colours that can be seen: a blank shows none, and curses is free to
// write one in any colour or to erase it instead.
std::vector<std::string> seen_colours(const Picture& picture) {
  std::vector<std::string> seen = picture.colours;
  for (std::size_t row = 0; row < seen.size(); ++row)
    for (std::size_t column = 0; column < seen[row].size(); ++column)
      if (picture.text[row][column] == ' ') seen[row][column] = '-';
  return seen;
}

}  // namespace

void Terminal::expect_left(const TmuxPane& pane, int status,
                           const std::vector<std::string>& rows) const {
  expect_modes_restored();
  EXPECT_EQ(exit_status(), status);
  EXPECT_EQ(pane.display("#{alternate_on}"), "0");
  // Under the game, only what the shell wrote: perhaps the signal's name,
  // then the prompt.
  int prompt_row = 0;
  // The lambda stores the row it found, so prompt_row keeps a nonzero value for the blank check
  // below once the wait succeeds.
  EXPECT_TRUE(TmuxPane::wait_until([&] { return (prompt_row = prompt_row_of(pane.picture())); }))
      << pane.text();
  const Picture left = pane.picture();
  EXPECT_TRUE(blank_from(left, prompt_row + 1)) << pane.text();
  // Only rows above EXIT_ROW are checked, and no more than rows holds; an empty rows vector checks
  // none.
  for (int row = 1; row < EXIT_ROW && row <= static_cast<int>(rows.size()); ++row)
    EXPECT_EQ(left.text[row - 1], rows[row - 1]) << "row " << row;
}

InfoRow info_of_game() {
  ScreenCell line[SCREEN_COLUMNS];
  compose_info_line(0, SCREEN_COLUMNS, line);
  InfoRow row;
  for (const ScreenCell& cell : line) {
    row.text += static_cast<char>(cell.character);
    // The foreground bits become one hex digit per cell, in the same letters as Picture colours,
    // such as '7' for light grey.
    row.colours += "0123456789abcdef"[cell.attribute & FOREGROUND_BITS];
  }
  return row;
}

Picture in_terminal(Picture dump, int rows, const InfoRow& info) {
  // A dump shorter than the terminal is padded with blank light grey rows; a longer one is cut to
  // rows.
  dump.text.resize(rows, BLANK_ROW);
  dump.colours.resize(rows, LIGHT_GREY_ROW);
  if (rows >= INFO_ROW) {
    dump.text[INFO_ROW - 1] = info.text;
    dump.colours[INFO_ROW - 1] = info.colours;
  }
  const int legend_rows = static_cast<int>(legend_lines().size());
  // All legend lines must fit: n lines from LEGEND_FIRST_ROW need rows of at least
  // LEGEND_FIRST_ROW + n - 1, otherwise no legend is drawn at all.
  if (rows < LEGEND_FIRST_ROW + legend_rows - 1) return dump;
  for (int row = LEGEND_FIRST_ROW; row < LEGEND_FIRST_ROW + legend_rows; ++row) {
    const std::string& line = legend_lines()[row - LEGEND_FIRST_ROW];
    dump.text[row - 1] = line + BLANK_ROW.substr(line.size());
    // The legend's characters are '8' and the padding to the full width stays light grey.
    dump.colours[row - 1] = std::string(line.size(), '8') + LIGHT_GREY_ROW.substr(line.size());
  }
  return dump;
}

Picture in_terminal(const Picture& dump, int rows) { return in_terminal(dump, rows, info_of_game()); }

void expect_same_picture(const Picture& pane, const Picture& expected) {
  // Asserted first, because the loop indexes the pane's rows by the expected picture's count.
  ASSERT_EQ(pane.text.size(), expected.text.size());
  const std::vector<std::string> pane_colours = seen_colours(pane);
  const std::vector<std::string> expected_colours = seen_colours(expected);
  for (std::size_t row = 0; row < expected.text.size(); ++row) {
    EXPECT_EQ(pane.text[row], expected.text[row]) << "row " << row + 1;
    EXPECT_EQ(pane_colours[row], expected_colours[row]) << "colours of row " << row + 1;
  }
  EXPECT_EQ(pane.cursor_column, expected.cursor_column);
  EXPECT_EQ(pane.cursor_row, expected.cursor_row);
}

bool same_picture(const Picture& pane, const Picture& expected) {
  return pane.text == expected.text && seen_colours(pane) == seen_colours(expected) &&
         pane.cursor_column == expected.cursor_column && pane.cursor_row == expected.cursor_row;
}

bool same_text(const Picture& pane, const Picture& expected) { return pane.text == expected.text; }

std::string script_of(const std::vector<Key>& keys) {
  std::string script;
  // Each key is followed by a blank, so {Home, Enter} gives "Home Enter " and callers can append
  // further script directly.
  for (const Key& key : keys) script += std::string(key.script) + " ";
  return script;
}
std::vector<std::string> tmux_keys_of(const std::vector<Key>& keys) {
  std::vector<std::string> names;
  for (const Key& key : keys) names.push_back(key.tmux);
  return names;
}

void PrintTo(Moment moment, std::ostream* out) {
  // The names follow the order of the enumerators in Moment.
  static constexpr const char* NAMES[] = {"idle", "thinking", "prompting"};
  *out << NAMES[static_cast<int>(moment)];
}

bool described(const char* terminal) {
  // infocmp exits with 0 only when it finds a description; its output is discarded.
  return std::system(("infocmp " + std::string(terminal) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string terminal_test_name(const ::testing::TestParamInfo<const char*>& test) {
  std::string name = test.param;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

}  // namespace quillmere::testing
