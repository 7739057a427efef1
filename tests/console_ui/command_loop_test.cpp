// The command loop: the end of the history, the history keys handing every
// seat back to a person, a person's undo keeping them, and a new game.
#include <gtest/gtest.h>

#include <cstring>

#include "console_ui/command_loop.h"
#include "console_ui/display.h"
#include "console_ui/game_watch.h"
#include "console_ui/history.h"
#include "console_ui/info_line.h"
#include "console_ui/new_game.h"
#include "console_ui/program.h"
#include "console_ui/settings.h"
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
using testing::Sound;

void commit_passes(int count) {
  for (int i = 0; i < count; ++i) {
    move_from = NO_CELL;
    move_to = MOVE_PASS;
    commit_move();
  }
  history_to[move_number] = HISTORY_END;
}

// Everything a refused move could have touched. (The colours of blank cells
// are left out: the loop redraws the status line's blanks in whatever colour
// is current.)
struct Snapshot {
  Position position;
  std::uint16_t move_number;
  Cell history_to[HISTORY_SIZE];
  std::uint8_t characters[SCREEN_ROWS][SCREEN_COLUMNS];
  bool operator==(const Snapshot& other) const {
    return std::memcmp(this, &other, sizeof *this) == 0;
  }
};

Snapshot snapshot() {
  Snapshot s;
  std::memset(&s, 0, sizeof s);
  s.position = position;
  s.move_number = move_number;
  std::memcpy(s.history_to, history_to, sizeof history_to);
  for (int row = 0; row < SCREEN_ROWS; ++row)
    for (int column = 0; column < SCREEN_COLUMNS; ++column)
      s.characters[row][column] = screen.cells[row][column].character;
  return s;
}

// The history holds 255 moves and the end mark: a move beyond them is
// refused with a beep and changes nothing, while the history keys go on
// working.
TEST(CommandLoop, NoMoveBeyondTheEndOfTheHistory) {
  start_run();
  commit_passes(MAX_MOVES);  // s, o and x pass 85 times each
  ASSERT_EQ(move_number, 255);
  cursor_cell = 23;  // A2: a clone for s, whose turn it is
  GameHost host;
  host.type({KEY_ENTER, KEY_ENTER});
  std::vector<Snapshot> waits;
  host.on_wait = [&] { waits.push_back(snapshot()); };
  EXPECT_THROW(command_loop(), KeysUsedUp);
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_TRUE(waits[1] == waits[0]);
  EXPECT_TRUE(waits[2] == waits[0]);
  EXPECT_EQ(host.take_sounds(), (std::vector<Sound>{{440, 25}, {440, 25}}));
  EXPECT_EQ(host.elapsed_ms(), 50u);  // no flash

  // One back, and x's move fits again; Ctrl-Right has nothing to replay.
  cursor_cell = 63;  // E2, next to x on E1
  host.type({KEY_CTRL_LEFT, KEY_ENTER, KEY_CTRL_RIGHT, KEY_CTRL_PAGE_UP, KEY_CTRL_PAGE_DOWN});
  EXPECT_THROW(command_loop(), KeysUsedUp);
  EXPECT_EQ(move_number, 255);
  EXPECT_EQ(history_to[254], 63);
  EXPECT_EQ(history_to[255], HISTORY_END);
  EXPECT_EQ(position.board[63], 3);
}

TEST(CommandLoop, HistoryKeysHandEverySeatToAPerson) {
  struct Case {
    KeyCode key;
    int move_number_after;
  };
  for (const Case& c : {Case{KEY_CTRL_LEFT, 0}, Case{KEY_CTRL_RIGHT, 1}, Case{KEY_CTRL_PAGE_UP, 0},
                        Case{KEY_CTRL_PAGE_DOWN, 1}}) {
    start_run();
    level_of[0] = level_of[1] = level_of[2] = PERSON;
    GameHost host;
    level_of[2] = 5;
    host.type({KEY_SPACE, c.key});  // s's computer moves; o, a person, presses the key
    EXPECT_THROW(command_loop(), KeysUsedUp);
    EXPECT_EQ(move_number, c.move_number_after) << c.key;
    for (int p = 0; p < PLAYERS; ++p) EXPECT_EQ(level_of[p], PERSON) << c.key;
    while (move_number > 0) take_back_move();
  }
}

// u after the computers' answers: back to the person's previous turn, the
// position as it was then and the moves taken back still recorded, every
// seat kept, so that the computers answer the next move again. Among
// persons it takes back to the turn before of whoever presses it.
TEST(CommandLoop, UndoGoesBackToThePressersPreviousTurnKeepingTheSeats) {
  start_run();
  animate_moves = 0;
  level_of[1] = level_of[2] = 1;
  const std::string start = position_string();
  GameHost host;
  cursor_cell = 23;  // A2: s clones, then o and x answer
  host.type(KEY_ENTER);
  EXPECT_THROW(command_loop(), KeysUsedUp);
  ASSERT_EQ(move_number, 3);
  const std::string answered = position_string();

  host.type(KEY_SMALL_U);
  EXPECT_THROW(command_loop(), KeysUsedUp);
  EXPECT_EQ(move_number, 0);
  EXPECT_EQ(position_string(), start);
  EXPECT_EQ(testing::board_picture_differences(), "");
  EXPECT_EQ((std::vector<int>{level_of[0], level_of[1], level_of[2]}), (std::vector<int>{PERSON, 1, 1}));
  EXPECT_NE(history_to[2], HISTORY_END) << "the moves taken back can be replayed";

  cursor_cell = 23;
  host.type(KEY_ENTER);
  EXPECT_THROW(command_loop(), KeysUsedUp);
  EXPECT_EQ(move_number, 3);
  EXPECT_EQ(position_string(), answered);
  EXPECT_TRUE(host.take_sounds() == (std::vector<Sound>{{880, 1}, {880, 1}, {880, 1}, {880, 1}}));

  // o, among persons, at move 5: back to move 2, o's turn before.
  level_of[1] = level_of[2] = PERSON;
  commit_passes(1);
  ASSERT_EQ(position.side_to_move, 1);
  host.type(KEY_SMALL_U);
  EXPECT_THROW(command_loop(), KeysUsedUp);
  EXPECT_EQ(move_number, 1);
  EXPECT_EQ(position.side_to_move, 1);
}

// Ctrl-N asks, and pressed again within three seconds begins a new game:
// the start position without a history, the cursor on the centre, the
// seats and the settings kept, and whoever keeps the game told first. Later
// than that it only asks again.
TEST(CommandLoop, CtrlNTwiceWithinThreeSecondsBeginsANewGame) {
  start_run();
  static int told;
  told = 0;
  watch_game([](GameMoment moment) { told += moment == GameMoment::NEW_GAME; });
  const std::string start = position_string();
  animate_moves = 0;
  show_marks = 1;
  selected_level = 12;
  level_of[1] = 1;
  GameHost host;
  cursor_cell = 23;
  host.type({KEY_ENTER, KEY_CTRL_N});  // s clones, o answers, x asks
  EXPECT_THROW(command_loop(), KeysUsedUp);
  ASSERT_EQ(move_number, 2);
  host.delay_ms(NEW_GAME_WINDOW_MS + 1);
  host.type(KEY_CTRL_N);
  EXPECT_THROW(command_loop(), KeysUsedUp);
  EXPECT_EQ(move_number, 2) << "asked again";
  EXPECT_EQ(told, 0);

  host.delay_ms(NEW_GAME_WINDOW_MS);
  host.type(KEY_CTRL_N);
  EXPECT_THROW(command_loop(), KeysUsedUp);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(move_number, 0);
  EXPECT_EQ(history_to[0], HISTORY_END);
  EXPECT_EQ(position_string(), start);
  EXPECT_EQ(testing::board_picture_differences(), "");
  EXPECT_EQ(testing::row_text(3, 22, 80), std::string(59, ' ')) << "an empty move log";
  EXPECT_EQ(cursor_cell, CENTRE_CELL);
  EXPECT_EQ(level_of[1], 1);
  EXPECT_EQ(selected_level, 12);
  EXPECT_EQ(show_marks, 1);
  watch_game(nullptr);
}

}  // namespace
}  // namespace quillmere
