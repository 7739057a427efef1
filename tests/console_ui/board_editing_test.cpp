// Editing the position at move 0 with Ins and Del: every kind of cell, and
// long random runs of edits through the keys with the counters, the board on
// screen and the status line checked after each one.
#include <gtest/gtest.h>

#include <random>

#include "console_ui/board_editing.h"
#include "console_ui/command_loop.h"
#include "console_ui/display.h"
#include "console_ui/history.h"
#include "console_ui/program.h"
#include "console_ui/settings.h"
#include "engine/position.h"
#include "game_host.h"
#include "screen_reading.h"
#include "support/board_scan.h"

namespace quillmere {
namespace {

using testing::GameHost;
using testing::KeysUsedUp;

TEST(BoardEditing, EachKeyOnEachKindOfCell) {
  struct Step {
    void (*edit)();
    std::uint8_t content;  // of the cell afterwards
  };
  // From the empty centre: Ins four times, Del three times, Ins on blocked.
  const Step steps[] = {{edit_insert, 1}, {edit_insert, 2}, {edit_insert, 3},
                        {edit_insert, 1}, {edit_delete, CELL_EMPTY}, {edit_delete, CELL_BLOCKED},
                        {edit_delete, CELL_EMPTY}, {edit_delete, CELL_BLOCKED}, {edit_insert, 1}};
  start_run();  // the cursor on the centre
  int step_number = 0;
  for (const Step& step : steps) {
    ++step_number;
    step.edit();
    EXPECT_EQ(position.board[CENTRE_CELL], step.content) << "step " << step_number;
    EXPECT_EQ(testing::counter_differences(), "") << "step " << step_number;
    EXPECT_EQ(testing::board_picture_differences(), "") << "step " << step_number;
  }
}

TEST(BoardEditing, ForgetsTheRecordedLine) {
  start_run();
  history_to[0] = 23;
  history_to[1] = MOVE_PASS;
  cursor_cell = 24;
  edit_delete();
  EXPECT_EQ(history_to[0], HISTORY_END);
}

// Random cursor keys, Ins and Del through the command loop. Whenever the
// game waits for the next key, the edit before it has been carried out in
// full: counters, picture and status line must all agree with the board.
class RandomEditing : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomEditing, CountersPictureAndStatusFollowEveryEdit) {
  start_run();
  std::mt19937 random(GetParam());
  const KeyCode keys[] = {KEY_INSERT, KEY_DELETE, KEY_INSERT, KEY_DELETE, KEY_HOME,
                          KEY_UP,     KEY_LEFT,   KEY_RIGHT,  KEY_DOWN,   KEY_PAGE_DOWN};
  GameHost host;
  for (int i = 0; i < 3000; ++i) host.type(keys[random() % std::size(keys)]);
  int checks = 0;
  host.on_wait = [&] {
    ++checks;
    ASSERT_EQ(testing::counter_differences(), "") << "before key " << checks;
    ASSERT_EQ(testing::board_picture_differences(), "") << "before key " << checks;
    char counts[16];
    std::snprintf(counts, sizeof counts, "%2d %2d %2d", position.piece_count[0],
                  position.piece_count[1], position.piece_count[2]);
    ASSERT_EQ(testing::row_text(2, 22, 40),
              (game_over() ? "GAME OVER  " : "           ") + std::string(counts));
  };
  EXPECT_THROW(command_loop(), KeysUsedUp);
  EXPECT_EQ(checks, 3001);
  EXPECT_EQ(move_number, 0);
  EXPECT_TRUE(host.take_sounds().empty());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditing, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace quillmere
