// Playing in a real terminal as a new player does: the seats chosen on the
// command line, undoing one's own move past the computers' answers, a hint,
// the marks of a chosen piece checked against the rules engine, the reasons
// for refused keys, a redraw, the first row clean after the shell's lines,
// and the result left below the final picture.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "console_ui/display.h"
#include "console_ui/info_line.h"
#include "console_ui/program.h"
#include "console_ui/screen_layout.h"
#include "engine/move_list.h"
#include "engine/notation.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "platform/headless_host.h"
#include "terminal_fixture.h"

namespace quillmere {
namespace {

using testing::in_terminal;
using testing::Picture;
using testing::same_picture;
using testing::Terminal;
using testing::TmuxPane;

const std::string PROGRAM = QUILLMERE_PROGRAM;

// s clones B2 from the start.
const std::vector<std::string> S_CLONES_B2 = {"Home", "Home", "Home", "Enter"};

// The keys of a key script, with tmux's names beside.
std::vector<testing::Key> keys_of(const std::string& script) {
  static constexpr testing::Key KEYS[] = {
      {"Home", "Home"},   {"Up", "Up"},     {"Left", "Left"},   {"Right", "Right"}, {"End", "End"},
      {"Down", "Down"},   {"PgDn", "NPage"}, {"Enter", "Enter"}, {"Del", "DC"}};
  std::vector<testing::Key> keys;
  std::istringstream in(script);
  for (std::string name; in >> name;)
    for (const testing::Key& key : KEYS)
      if (name == key.script) keys.push_back(key);
  return keys;
}

std::string row_of(const TmuxPane& pane, int row) {
  const Picture picture = pane.picture();
  return static_cast<int>(picture.text.size()) >= row ? picture.text[row - 1] : "";
}

bool shows(const TmuxPane& pane, int row, const std::string& part) {
  return TmuxPane::wait_until([&] { return row_of(pane, row).find(part) != std::string::npos; });
}

bool told(const TmuxPane& pane, const std::string& part) { return shows(pane, INFO_ROW, part); }

// The turn header: "s   4".
bool turn_is(const TmuxPane& pane, const std::string& header) {
  return TmuxPane::wait_until([&] {
    return row_of(pane, TURN_ROW).substr(TURN_HEADER_COLUMN - 1, header.size()) == header;
  });
}

// The board as the pane shows it, as a position string with the side to move
// of the turn header.
std::string board_shown(const Picture& pane) {
  std::string text;
  for (int row = 0; row < 9; ++row) {
    if (row > 0) text += '/';
    for (int column = 0; column < 9; ++column) {
      const Cell cell = make_cell(row, column);
      if (!is_playable(cell)) continue;
      locate_cell(cell);
      text += pane.text[screen_y - 1][screen_x - 1];
    }
  }
  return text + ' ' + pane.text[TURN_ROW - 1][TURN_HEADER_COLUMN - 1];
}

// --seats you,6,6: the two computers answer each of the person's moves with
// no further key. u then goes back to the person's previous turn with both
// computer seats kept, ? shows a legal move and leaves the seat to the
// person, and the information line takes the width of a wider terminal.
TEST_F(Terminal, SeatsFromTheCommandLineUndoAndAHint) {
  constexpr int WIDE = 100;
  TmuxPane pane(WIDE, SCREEN_ROWS, framed(PROGRAM + " --seats you,6,6"));
  ASSERT_TRUE(told(pane, "s you, o computer 6, x computer 6; Space gives 1")) << row_of(pane, INFO_ROW);
  const std::string start = board_shown(pane.picture());
  pane.send(S_CLONES_B2);
  ASSERT_TRUE(turn_is(pane, "s   4")) << pane.text();
  const Picture answered = pane.picture();
  EXPECT_NE(answered.text[LOG_BOTTOM - 2].find("  lev 6"), std::string::npos) << pane.text();
  EXPECT_NE(answered.text[LOG_BOTTOM - 1].find("  lev 6"), std::string::npos) << pane.text();

  pane.send({"u"});
  ASSERT_TRUE(turn_is(pane, "s   1")) << pane.text();
  EXPECT_EQ(board_shown(pane.picture()), start);
  EXPECT_TRUE(told(pane, "s you, o computer 6, x computer 6")) << row_of(pane, INFO_ROW);

  pane.send({"?"});
  ASSERT_TRUE(told(pane, "hint: ")) << row_of(pane, INFO_ROW);
  const std::string info = row_of(pane, INFO_ROW);
  std::smatch hint;
  ASSERT_TRUE(std::regex_search(info, hint, std::regex("hint: (\\S+), takes ([0-9]+)"))) << info;
  // Wider than 80 columns, the counts keep their full form beside it.
  EXPECT_TRUE(info.starts_with("s you, o computer 6, x computer 6; Space gives 1  hint: " + hint[1].str() +
                               ", takes " + hint[2].str() + "  pieces s 2 o 2 x 2"))
      << info;
  ASSERT_EQ(set_up_position(start), "");
  const std::optional<Move> move = read_move_text(hint[1].str());
  ASSERT_TRUE(move) << hint[1];
  MoveList legal;
  list_moves(legal);
  bool listed = false;
  for (int i = 0; i < legal.length; ++i) listed |= legal.moves[i].from == move->from && legal.moves[i].to == move->to;
  EXPECT_TRUE(listed) << hint[1];
  locate_cell(move->from != NO_CELL ? move->from : move->to);
  const Picture hinted = pane.picture();
  EXPECT_EQ(hinted.cursor_column, screen_x);
  EXPECT_EQ(hinted.cursor_row, screen_y);
  EXPECT_EQ(hinted.text[TURN_ROW - 1].substr(TURN_HEADER_COLUMN - 1, 5), "s   1");

  pane.send({"Escape"});
  expect_modes_restored();
}

// Ctrl-T marks the cells a chosen piece can clone to and jump to, exactly the
// rules engine's moves of that piece, and the last move's cell; Ctrl-T again
// gives back the specified picture of the same keys.
TEST_F(Terminal, MarksShowWhereAChosenPieceCanGo) {
  // s clones B2, o B5, x E2; s chooses B2.
  const std::vector<testing::Key> keys =
      keys_of("Home Home Home Enter  Right Right Right Enter  Left Left Left End End End Enter  Up Up Up Enter");
  const Picture plain = in_terminal(testing::last_dump(run_headless_text(testing::script_of(keys), run_game)),
                                    SCREEN_ROWS);
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return shows_title(pane); }));
  pane.send({"C-t"});
  pane.send(testing::tmux_keys_of(keys));
  ASSERT_TRUE(turn_is(pane, "s   4"));
  const Cell chosen = cell_named("B2"), last = cell_named("E2");
  Picture marked;
  ASSERT_TRUE(TmuxPane::wait_until([&] {
    marked = pane.picture();
    locate_cell(chosen);
    return marked.text[screen_y - 1].substr(screen_x - 2, 3) == "(s)" &&
           marked.backgrounds[screen_y - 1][screen_x + 1] != '0';
  })) << pane.text();

  ASSERT_EQ(set_up_position(board_shown(marked)), "");
  MoveList legal;
  list_moves(legal);
  for (int cell = FIRST_CELL; cell <= LAST_CELL; ++cell) {
    if (!is_playable(cell)) continue;
    char expected = '0';  // the picture's black
    if (cell == last) expected = '6';  // brown
    for (int i = 0; i < legal.length; ++i) {
      if (legal.moves[i].to != cell) continue;
      if (legal.moves[i].from == chosen) expected = '3';  // cyan: a jump
      if (legal.moves[i].from == NO_CELL && is_neighbour_offset(cell - chosen)) expected = '2';  // green
    }
    locate_cell(static_cast<Cell>(cell));
    EXPECT_EQ(marked.backgrounds[screen_y - 1][screen_x - 1], expected) << cell_name(static_cast<Cell>(cell)).data();
  }

  pane.send({"C-t"});
  ASSERT_TRUE(told(pane, "marks off")) << row_of(pane, INFO_ROW);
  TmuxPane::wait_until([&] { return same_picture(pane.picture(), plain); });
  testing::expect_same_picture(pane.picture(), plain);
  for (int row = 1; row <= PICTURE_ROWS; ++row)
    EXPECT_EQ(pane.picture().backgrounds[row - 1].find_first_not_of("0-"), std::string::npos) << "row " << row;
  pane.send({"Escape"});
  expect_modes_restored();
}

// Each refused key still beeps, and the information line says why.
TEST_F(Terminal, RefusedKeysSayWhy) {
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return shows_title(pane); }));
  pane.send({"Enter"});  // E5, which no piece of s touches
  EXPECT_TRUE(told(pane, "out of reach")) << row_of(pane, INFO_ROW);
  pane.send({"Up", "Up", "Up", "Up", "Enter"});  // A5, o's
  EXPECT_TRUE(told(pane, "not your piece")) << row_of(pane, INFO_ROW);
  pane.send({"Left", "Left", "Left", "Enter"});  // s clones A2
  ASSERT_TRUE(turn_is(pane, "o   2"));
  pane.send({"IC"});
  EXPECT_TRUE(told(pane, "edit only before the first move")) << row_of(pane, INFO_ROW);
  pane.send({"9", "Space"});
  ASSERT_TRUE(shows(pane, TURN_ROW, "thinking at level 9")) << pane.text();
  pane.send({"Left"});
  EXPECT_TRUE(told(pane, "o was thinking: stopped, you play o now")) << row_of(pane, INFO_ROW);
  EXPECT_TRUE(told(pane, "o you,"));
  pane.send({"Escape"});
  expect_modes_restored();
}

// Ctrl-L draws every row anew: what else wrote on the terminal goes.
TEST_F(Terminal, CtrlLRedrawsEveryRow) {
  const Picture start = in_terminal(testing::last_dump(run_headless_text("", run_game)), SCREEN_ROWS);
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return same_picture(pane.picture(), start); }));
  std::ofstream(pane.display("#{pane_tty}")) << "\033[1;1HSPOILT\033[6;4HSPOILT\033[14;20HSPOILT" << std::flush;
  ASSERT_TRUE(TmuxPane::wait_until([&] { return pane.text().find("SPOILT") != std::string::npos; }));
  pane.send({"C-l"});
  TmuxPane::wait_until([&] { return same_picture(pane.picture(), start); });
  testing::expect_same_picture(pane.picture(), start);
  pane.send({"Escape"});
  expect_modes_restored();
}

// The shell's lines on the screen at the start, and a resize through a
// narrower and a shorter terminal, leave nothing of their own on row 1.
TEST_F(Terminal, TheFirstRowIsCleanAfterTheShellsLinesAndResizes) {
  const Picture start = in_terminal(testing::last_dump(run_headless_text("", run_game)), SCREEN_ROWS);
  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(PROGRAM, "", "seq 100"));
  TmuxPane::wait_until([&] { return same_picture(pane.picture(), start); });
  testing::expect_same_picture(pane.picture(), start);
  pane.resize(SCREEN_COLUMNS - 1, SCREEN_ROWS);
  pane.resize(SCREEN_COLUMNS, PICTURE_ROWS);
  pane.resize(SCREEN_COLUMNS, SCREEN_ROWS);
  TmuxPane::wait_until([&] { return same_picture(pane.picture(), start); });
  testing::expect_same_picture(pane.picture(), start);
  pane.send({"Escape"});
  expect_modes_restored();
}

// A game that is over leaves its result below the final picture, and the
// shell goes on under it.
TEST_F(Terminal, AfterEscTheResultStaysBelowTheBoard) {
  // The other players taken off, s shut in on A1 with A2 its last free
  // cell: its clone there ends the game.
  const std::vector<testing::Key> keys = keys_of(
      "Right Right Right Right Del  Left Left Left Left Left Left Left Left Del  PgDn PgDn PgDn PgDn Del "
      "Right Right Right Right Del  Home Home Home Home Home Home Home Home  Right Right Del  Right Del "
      "Right Del  Down Left Del Left Del Left Del Left Del  Down Del Right Del Right Del Right Del "
      "Up Up Left Left Enter");
  const Picture left = testing::last_dump(run_headless_text(testing::script_of(keys) + "Esc", run_game));
  ScreenCell cells[SCREEN_COLUMNS];
  ASSERT_TRUE(compose_last_info_line(SCREEN_COLUMNS, cells));
  std::string result;
  for (const ScreenCell& cell : cells) result += static_cast<char>(cell.character);
  ASSERT_TRUE(result.starts_with("GAME OVER - s wins with 2; o 0, x 0 ")) << result;

  TmuxPane pane(SCREEN_COLUMNS, SCREEN_ROWS, framed(PROGRAM));
  ASSERT_TRUE(TmuxPane::wait_until([&] { return shows_title(pane); }));
  pane.send(testing::tmux_keys_of(keys));
  ASSERT_TRUE(shows(pane, STATUS_ROW, "GAME OVER")) << pane.text();
  pane.send({"Escape"});
  expect_modes_restored();
  ASSERT_TRUE(TmuxPane::wait_until([&] { return testing::prompt_on_row(pane.picture(), INFO_ROW + 1); }))
      << pane.text();
  const Picture shown = pane.picture();
  for (int row = 1; row < EXIT_ROW; ++row) EXPECT_EQ(shown.text[row - 1], left.text[row - 1]) << "row " << row;
  EXPECT_EQ(shown.text[INFO_ROW - 1], result);
  EXPECT_TRUE(testing::blank_from(shown, INFO_ROW + 2)) << pane.text();
}

}  // namespace
}  // namespace quillmere
