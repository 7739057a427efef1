// The history and the move log: what commit_move and take_back_move record,
// draw and restore.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "console_ui/display.h"
#include "console_ui/history.h"
#include "console_ui/program.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "platform/console.h"
#include "screen_reading.h"
#include "support/board_scan.h"
#include "support/random_play.h"

namespace quillmere {
namespace {

using testing::row_colours;
using testing::row_text;

void commit(Cell from, Cell to) {
  move_from = from;
  move_to = to;
  commit_move();
}

void commit_random_move(std::mt19937& random) {
  const auto moves = testing::legal_moves();
  const auto& move = moves[random() % moves.size()];
  commit(move.from, move.to);
}

// The log line of move n as this test expects it: glyph, number, source,
// "-" for a jump, destination.
std::string expected_line(int n) {
  const auto from = cell_name(history_from[n]);
  const auto to = cell_name(history_to[n]);
  char line[32];
  std::snprintf(line, sizeof line, "%c %3d %c%c%c%c%c", "sox"[n % 3], n + 1, from[0], from[1],
                history_from[n] ? '-' : ' ', to[0], to[1]);
  return line;
}

// The eight log rows, each cut to the width of a line.
std::vector<std::string> log_rows() {
  std::vector<std::string> rows;
  for (int row = 3; row <= 10; ++row) rows.push_back(row_text(row, 22, 32));
  return rows;
}

std::vector<std::string> expected_log(int last_move) {
  std::vector<std::string> rows;
  for (int n = last_move - 7; n <= last_move; ++n)
    rows.push_back(n < 0 ? std::string(11, ' ') : expected_line(n));
  return rows;
}

TEST(History, LogLinesOfJumpCloneAndPass) {
  start_run();
  commit(22, 42);  // s jumps A1 -> C1
  commit(0, 37);   // o clones onto B6
  commit(0, MOVE_PASS);
  EXPECT_EQ(row_text(8, 22, 34), "s   1 A1-C1  ");
  EXPECT_EQ(row_text(9, 22, 34), "o   2    B6  ");
  EXPECT_EQ(row_text(10, 22, 34), "x   3    --  ");
  EXPECT_EQ(row_colours(8, 22, 32), "a7777777777");
  EXPECT_EQ(row_colours(10, 22, 32), "97777777777");
  EXPECT_EQ(row_text(7, 22, 80), std::string(59, ' '));
  EXPECT_EQ(move_number, 3);
  EXPECT_EQ(history_from[0], 22);
  EXPECT_EQ(history_to[2], MOVE_PASS);
  // The console window is the whole screen again.
  EXPECT_EQ(screen.window_left, 1);
  EXPECT_EQ(screen.window_bottom, 25);
}

TEST(History, LogScrollsBothWays) {
  start_run();
  std::mt19937 random(7);
  for (int n = 0; n < 12; ++n) {
    commit_random_move(random);
    ASSERT_EQ(log_rows(), expected_log(n)) << "after move " << n + 1;
  }
  for (int n = 11; n > 0; --n) {
    take_back_move();
    ASSERT_EQ(log_rows(), expected_log(n - 1)) << "after taking back move " << n + 1;
  }
  // What lies beside the window is untouched.
  EXPECT_EQ(row_text(2, 22, 40), std::string(19, ' '));
  EXPECT_EQ(row_text(11, 1, 80), std::string(80, ' '));
}

TEST(History, ComputerMovesCarryTheirLevelUntilTheyScrollBackIn) {
  start_run();
  level_of[0] = 13;
  std::mt19937 random(3);
  commit_random_move(random);
  EXPECT_EQ(row_text(10, 33, 40), "  lev 13");
  EXPECT_EQ(row_colours(10, 33, 40), "88888888");
  level_of[0] = PERSON;
  for (int n = 1; n < 9; ++n) commit_random_move(random);
  EXPECT_EQ(row_text(10, 33, 40), std::string(8, ' '));
  take_back_move();
  EXPECT_EQ(row_text(3, 22, 40), expected_line(0) + std::string(8, ' '));
}

// Playing and taking back at random keeps the position exact, the history in
// step and the board on screen equal to the board.
TEST(History, CommitAndTakeBackKeepPositionAndScreenExact) {
  start_run();
  const Position start = position;
  std::mt19937 random(11);
  for (int step = 0; step < 600; ++step) {
    if (move_number > 0 && random() % 3 == 0)
      take_back_move();
    else if (move_number < 120)
      commit_random_move(random);
    ASSERT_EQ(testing::counter_differences(), "") << "step " << step;
    ASSERT_EQ(testing::board_picture_differences(), "") << "step " << step;
  }
  while (move_number > 0) take_back_move();
  EXPECT_EQ(std::memcmp(&position, &start, sizeof position), 0);
  EXPECT_EQ(testing::board_picture_differences(), "");
}

TEST(History, TakeBackRestoresMovesAndMasks) {
  start_run();
  std::mt19937 random(5);
  for (int n = 0; n < 40; ++n) commit_random_move(random);
  Cell to[40], from[40];
  std::uint8_t next[40], prev[40];
  std::memcpy(to, history_to, 40);
  std::memcpy(from, history_from, 40);
  std::memcpy(next, history_mask_next, 40);
  std::memcpy(prev, history_mask_prev, 40);
  while (move_number > 0) take_back_move();
  // Taken-back moves stay recorded; replaying computes the same masks.
  EXPECT_EQ(std::memcmp(to, history_to, 40), 0);
  for (int n = 0; n < 40; ++n) commit(history_from[n], history_to[n]);
  EXPECT_EQ(std::memcmp(next, history_mask_next, 40), 0);
  EXPECT_EQ(std::memcmp(prev, history_mask_prev, 40), 0);
  EXPECT_EQ(std::memcmp(from, history_from, 40), 0);
}

}  // namespace
}  // namespace quillmere
