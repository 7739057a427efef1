// A person's turn: the cursor, selecting a source, completing moves, the
// settings keys and the keys handed to the command loop.
#include <gtest/gtest.h>

#include "computer/thinking_display.h"
#include "console_ui/command_loop.h"
#include "console_ui/display.h"
#include "console_ui/history.h"
#include "console_ui/info_line.h"
#include "console_ui/program.h"
#include "console_ui/settings.h"
#include "console_ui/turn_input.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "game_host.h"
#include "platform/console.h"
#include "screen_reading.h"

namespace quillmere {
namespace {

using testing::GameHost;
using testing::KeysUsedUp;
using testing::row_colours;
using testing::row_text;
using testing::Sound;

const Sound BEEP{440, 25};

// A run's start, on the given position.
void start(std::string_view position_text = START_POSITION) {
  start_run();
  ASSERT_EQ(set_up_position(position_text), "");
  draw_screen();
}

struct EnterCase {
  const char* what;
  Cell cursor;
  std::vector<KeyCode> keys;  // typed after the cursor is placed
  KeyCode result;
  Cell from, to;  // move registers afterwards
  int beeps;
};

// Cells of the start position: s on A1 (22) and I9, o on A5 and I5, x on E1
// and E9. Unfinished turns end with Esc, which the turn hands back at once.
const EnterCase ENTER_CASES[] = {
    {"clone next to an own piece", 23, {KEY_ENTER}, KEY_ENTER, 0, 23, 0},
    {"empty cell no own piece touches", 66, {KEY_ENTER, KEY_ESC}, KEY_ESC, 0, 0, 1},
    {"another player's piece", 26, {KEY_ENTER, KEY_ESC}, KEY_ESC, 0, 0, 1},
    {"select, then a jump", 22, {KEY_ENTER, KEY_RIGHT, KEY_RIGHT, KEY_ENTER}, KEY_ENTER, 22, 24, 0},
    {"select, then a jump down", 22, {KEY_ENTER, KEY_DOWN, KEY_PAGE_DOWN, KEY_ENTER}, KEY_ENTER, 22,
     43, 0},
    {"select, then a neighbour clones", 22, {KEY_ENTER, KEY_PAGE_DOWN, KEY_ENTER}, KEY_ENTER, 0, 33,
     0},
    {"select and deselect", 22, {KEY_ENTER, KEY_ENTER, KEY_ESC}, KEY_ESC, 0, 22, 0},
    {"selected, three cells away", 22, {KEY_ENTER, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ENTER, KEY_ESC},
     KEY_ESC, 22, 25, 1},
    {"selected, onto another player's piece", 22,
     {KEY_ENTER, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ENTER, KEY_ESC}, KEY_ESC, 22, 26, 1},
};

TEST(TurnInput, EnterSelectsAndCompletesMoves) {
  for (const EnterCase& c : ENTER_CASES) {
    SCOPED_TRACE(c.what);
    start();
    GameHost host;
    cursor_cell = c.cursor;
    for (KeyCode key : c.keys) host.type(key);
    EXPECT_EQ(turn_input(), c.result);
    EXPECT_EQ(move_from, c.from);
    if (c.result == KEY_ENTER || c.to != 0) {
      EXPECT_EQ(move_to, c.to);
    }
    int beeps = 0;
    for (const Sound& sound : host.take_sounds()) beeps += sound == BEEP;
    EXPECT_EQ(beeps, c.beeps);
  }
}

TEST(TurnInput, AnotherOwnPieceWhileOneIsSelectedBeeps) {
  start("s.s.o/....../......./......../x.......x/......../......./....../o...s s");
  GameHost host;
  cursor_cell = 22;
  host.type({KEY_ENTER, KEY_RIGHT, KEY_RIGHT, KEY_ENTER, KEY_ESC});
  EXPECT_EQ(turn_input(), KEY_ESC);
  EXPECT_EQ(move_from, 22);
  EXPECT_EQ(host.take_sounds(), std::vector<Sound>{BEEP});
}

TEST(TurnInput, ASideWithoutMovesPassesWherever) {
  // o has no pieces left.
  start("s..../....../......./......../x.......x/......../......./....../....s o");
  ASSERT_EQ(position.move_count[1], 0);
  GameHost host;
  host.type(KEY_ENTER);
  EXPECT_EQ(turn_input(), KEY_ENTER);
  EXPECT_EQ(move_from, 0);
  EXPECT_EQ(move_to, MOVE_PASS);
}

// Every cursor key from every cell: the cursor moves onto the hexagon or
// stays, silently.
TEST(TurnInput, CursorStaysOnTheHexagon) {
  struct Direction {
    KeyCode key;
    int row_step, column_step;
  };
  const Direction directions[] = {{KEY_HOME, -1, -1}, {KEY_UP, -1, 0},     {KEY_PAGE_UP, -1, 0},
                                  {KEY_LEFT, 0, -1},  {KEY_RIGHT, 0, 1},   {KEY_END, 1, 0},
                                  {KEY_DOWN, 1, 0},   {KEY_PAGE_DOWN, 1, 1}};
  start("s...o/....../......./......../x...#...x/......../......./....../o...s s");
  for (int cell = FIRST_CELL; cell <= LAST_CELL; ++cell) {
    if (!is_playable(cell)) continue;
    for (const Direction& d : directions) {
      GameHost host;
      cursor_cell = static_cast<Cell>(cell);
      host.type({d.key, KEY_ESC});
      ASSERT_EQ(turn_input(), KEY_ESC);
      const int row = cell_row(cell) + d.row_step, column = cell_column(cell) + d.column_step;
      const bool inside = row >= 0 && row <= 8 && column >= 0 && column <= 8 &&
                          row - column <= 4 && column - row <= 4;
      EXPECT_EQ(cursor_cell, inside ? make_cell(row, column) : cell)
          << "from " << cell_name(Cell(cell)).data()[0] << cell_name(Cell(cell)).data()[1]
          << " key " << d.key;
      EXPECT_TRUE(host.take_sounds().empty());
    }
  }
}

TEST(TurnInput, ScreenWhileWaitingAndAfterAKey) {
  start();
  move_number = 41;
  position.side_to_move = 2;
  cursor_cell = 22;
  {
    GameHost host;
    EXPECT_THROW(turn_input(), KeysUsedUp);
  }
  EXPECT_EQ(row_text(11, 22, 30), "x  42 A1 ");
  EXPECT_EQ(row_colours(11, 22, 29), "97777777");
  EXPECT_EQ(row_text(2, 5, 7), "(s)");
  EXPECT_EQ(row_colours(2, 5, 7), "9a9");
  EXPECT_EQ(screen.cursor_column, 6);
  EXPECT_EQ(screen.cursor_row, 2);

  // With a source selected both pairs of brackets show; a key erases them
  // and the cell name before it acts.
  GameHost host;
  cursor_cell = 70;  // x on E9
  host.type({KEY_ENTER, KEY_HOME});
  EXPECT_THROW(turn_input(), KeysUsedUp);
  EXPECT_EQ(row_text(5, 15, 19), ".(.) ");
  EXPECT_EQ(row_text(6, 15, 19), " .(x)");
  EXPECT_EQ(row_text(11, 28, 33), "D8    ");
}

TEST(TurnInput, SettingsKeys) {
  start();
  GameHost host;
  // Ctrl-S walks 1, 10, 100, 1000 and back to 1.
  host.type({KEY_CTRL_S, KEY_CTRL_S, KEY_CTRL_S});
  EXPECT_THROW(turn_input(), KeysUsedUp);
  EXPECT_EQ(beep_ms, 1000);
  host.type({KEY_CTRL_S, KEY_CTRL_B});
  EXPECT_THROW(turn_input(), KeysUsedUp);
  EXPECT_EQ(beep_ms, 1);
  EXPECT_EQ(animate_moves, 0);

  // Ctrl-A on writes nothing; off clears the thinking rows.
  move_cursor(1, 12);
  for (int i = 0; i < 100; ++i) put_char('7');
  host.type(KEY_CTRL_A);
  EXPECT_THROW(turn_input(), KeysUsedUp);
  EXPECT_EQ(show_thinking, 1);
  EXPECT_EQ(row_text(13, 1, 20), std::string(20, '7'));
  host.type(KEY_CTRL_A);
  EXPECT_THROW(turn_input(), KeysUsedUp);
  EXPECT_EQ(show_thinking, 0);
  EXPECT_EQ(row_text(12), std::string(80, ' '));
  EXPECT_EQ(row_text(13), std::string(80, ' '));
  EXPECT_TRUE(host.take_sounds().empty());
}

TEST(TurnInput, LoopKeysLeaveAtOnceInEveryState) {
  for (KeyCode key : {KEY_ESC, KEY_F2, KEY_F3, KEY_CTRL_LEFT, KEY_CTRL_RIGHT, KEY_CTRL_PAGE_DOWN,
                      KEY_CTRL_PAGE_UP}) {
    start();
    GameHost host;
    cursor_cell = 22;
    host.type({KEY_ENTER, key});  // with A1 selected
    EXPECT_EQ(turn_input(), key);
    EXPECT_TRUE(host.take_sounds().empty());
  }
}

TEST(TurnInput, EditingKeysOnlyBeforeTheFirstMove) {
  for (KeyCode key : {KEY_INSERT, KEY_DELETE}) {
    start();
    GameHost host;
    move_number = 0;
    host.type(key);
    EXPECT_EQ(turn_input(), key);
    move_number = 1;
    host.type({key, KEY_ESC});
    EXPECT_EQ(turn_input(), KEY_ESC);
    EXPECT_EQ(host.take_sounds(), std::vector<Sound>{BEEP});
  }
}

TEST(TurnInput, OtherKeysBeepAndChangeNothing) {
  start();
  GameHost host;
  cursor_cell = 22;
  const KeyCode others[] = {'a', '0', KEY_TAB, KEY_BACKSPACE, extended_key(0x3B) /* F1 */, 0,
                            extended_key(0x47 + 0x30)};
  host.type(KEY_ENTER);  // a source stays selected throughout
  for (KeyCode key : others) host.type(key);
  EXPECT_THROW(turn_input(), KeysUsedUp);
  EXPECT_EQ(host.take_sounds(), std::vector<Sound>(std::size(others), BEEP));
  EXPECT_EQ(cursor_cell, 22);
  EXPECT_EQ(move_from, 22);
}

// The information line as it reads now, its blanks after the text dropped.
std::string info_text() {
  ScreenCell line[SCREEN_COLUMNS];
  compose_info_line(0, SCREEN_COLUMNS, line);
  std::string text;
  for (const ScreenCell& cell : line) text += static_cast<char>(cell.character);
  return text.erase(text.find_last_not_of(' ') + 1);
}

// Every refused key beeps once and the information line says why, whether
// the turn input refuses it or the command it hands to the loop.
TEST(TurnInput, RefusedKeysSayWhy) {
  // s shut in on A1: its neighbours and the cells two away blocked, and its
  // piece on I9 gone; o and x can move.
  const std::string_view SHUT_IN = "s##.o/###.../###..../......../x.......x/......../......./....../o.... s";
  const std::string_view FINISHED = "sssss/ssssss/sssssss/ssssssss/sssssssss/oooooooo/ooooooo/xxxxxx/xxxxx s";
  const std::string_view TWO_PIECES = "s.s.o/....../......./......../x.......x/......../......./....../o...s s";
  struct Case {
    const char* why;
    std::string_view position;
    Cell cursor;
    std::uint16_t moves_played;
    std::vector<KeyCode> keys;
  };
  const Case cases[] = {
      {"not your piece", START_POSITION, 26, 0, {KEY_ENTER}},
      {"out of reach", START_POSITION, 66, 0, {KEY_ENTER}},
      {"a blocked cell", "s#..o/....../......./......../x.......x/......../......./....../o...s s", 23, 0,
       {KEY_ENTER}},
      {"out of reach", START_POSITION, 22, 0, {KEY_ENTER, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ENTER}},
      {"not your piece", START_POSITION, 22, 0, {KEY_ENTER, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ENTER}},
      {"one piece at a time: Enter on A1 lets it go", TWO_PIECES, 22, 0, {KEY_ENTER, KEY_RIGHT, KEY_RIGHT, KEY_ENTER}},
      {"edit only before the first move", START_POSITION, 22, 1, {KEY_INSERT}},
      {"edit only before the first move", START_POSITION, 22, 1, {KEY_DELETE}},
      {"no use for this key", START_POSITION, 22, 0, {'a'}},
      {"no level 0: 1 to 9, 1 then 1 to 6 for 11 to 16", START_POSITION, 22, 0, {'0'}},
      {"nothing of yours to take back", START_POSITION, 22, 2, {KEY_SMALL_U}},
      {"the game is over", FINISHED, 22, 0, {KEY_QUESTION_MARK}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    start(c.position);
    move_number = c.moves_played;
    cursor_cell = c.cursor;
    GameHost host;
    for (KeyCode key : c.keys) host.type(key);
    EXPECT_THROW(command_loop(), KeysUsedUp);
    EXPECT_NE(info_text().find(c.why), std::string::npos) << info_text();
    EXPECT_EQ(host.take_sounds(), std::vector<Sound>{BEEP});
  }

  // A person without a move is told how to pass, before any key.
  start(SHUT_IN);
  GameHost host;
  EXPECT_THROW(command_loop(), KeysUsedUp);
  EXPECT_NE(info_text().find("no move: Enter passes"), std::string::npos) << info_text();
  host.type(KEY_ENTER);
  EXPECT_THROW(command_loop(), KeysUsedUp);
  EXPECT_EQ(history_to[0], MOVE_PASS);
  EXPECT_EQ(info_text().find("no move"), std::string::npos) << info_text();
}

}  // namespace
}  // namespace quillmere
