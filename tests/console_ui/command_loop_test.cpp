// The command loop: the end of the history, and the history keys handing
// every seat back to a person.
#include <gtest/gtest.h>

#include <cstring>

#include "console_ui/command_loop.h"
#include "console_ui/display.h"
#include "console_ui/history.h"
#include "console_ui/program.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "game_host.h"
#include "platform/console.h"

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

}  // namespace
}  // namespace quillmere
