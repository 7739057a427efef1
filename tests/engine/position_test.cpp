#include <gtest/gtest.h>

#include <cstring>

#include "engine/moves.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "support/board_scan.h"
#include "support/random_play.h"

namespace quillmere {
namespace {

using testing::counter_differences;

// Sets up a position string; a malformed one fails the test at once.
#define set_up(text) ASSERT_EQ(set_up_position(text), "")

TEST(Position, NewGameCounters) {
  set_up_new_game();
  for (int p = 0; p < PLAYERS; ++p) {
    EXPECT_EQ(position.piece_count[p], 2);
    EXPECT_EQ(position.move_count[p], 16);
    EXPECT_EQ(position.enclosed_count[p], 0);
  }
  EXPECT_EQ(counter_differences(), "");
}

// Long random sequences of moves, take-backs and edits: after every step each
// counter equals a direct scan of the board.
class RandomSequences : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomSequences, CountersFollowTheBoard) {
  set_up_new_game();
  testing::RandomPlay play(GetParam());
  for (int step = 0; step < 4000; ++step) {
    play.step();
    ASSERT_EQ(counter_differences(), "") << "after step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSequences, ::testing::Values(1u, 2u, 3u, 20261212u));

TEST(Position, OperationsAndTheirInversesRestoreEverything) {
  set_up("s...o/.so.../..xo.../...#..../x.......x/......../......./....../o...s s");
  const Position before = position;
  for (Cell x : {Cell(23), Cell(35), Cell(43), Cell(66)}) {  // empty cells, some crowded
    place_piece(1, x);
    EXPECT_EQ(counter_differences(), "");
    remove_piece(1, x);
    EXPECT_EQ(std::memcmp(&position, &before, sizeof position), 0) << int(x);
  }
  convert_piece(1, 2, 34);
  EXPECT_EQ(counter_differences(), "");
  convert_piece(2, 1, 34);
  EXPECT_EQ(std::memcmp(&position, &before, sizeof position), 0);
  block_cell(43);
  EXPECT_EQ(counter_differences(), "");
  unblock_cell(43);
  EXPECT_EQ(std::memcmp(&position, &before, sizeof position), 0);
}

TEST(Position, ConvertKeepsTotalsAndFreeNeighbours) {
  set_up("s...o/.so.../..xo.../......../x.......x/......../......./....../o...s s");
  const Position before = position;
  convert_piece(0, 2, 33);
  EXPECT_EQ(std::memcmp(position.empty_neighbours, before.empty_neighbours, BOARD_SIZE), 0);
  auto sum = [](const std::uint8_t* counts) { return counts[0] + counts[1] + counts[2]; };
  EXPECT_EQ(sum(position.piece_count), sum(before.piece_count));
  EXPECT_EQ(sum(position.enclosed_count), sum(before.enclosed_count));
}

TEST(Position, OneCloneMovePerDestinationOneJumpPerSource) {
  // Player 0 on B1 and B3: B2 touches both (one clone move), D3 lies at
  // distance two from both (two jump moves).
  set_up("...../s.s.../......./......../........./......../......./....../..... s");
  EXPECT_EQ(position.adjacent_count[0][33], 2);
  EXPECT_EQ(position.jump_count[0][54], 2);
  EXPECT_EQ(position.move_count[0], testing::count_legal_moves(0));
  EXPECT_EQ(counter_differences(), "");
}

TEST(Position, EnclosedCornerAndBlockedNeighbour) {
  // A1 with all three neighbours holding pieces of any player is enclosed.
  set_up("so.../xs..../......./......../........./......../......./....../..... s");
  EXPECT_EQ(position.enclosed_count[0], 1);
  // Removing a neighbour frees it; blocking that cell keeps it free.
  remove_piece(1, 23);
  EXPECT_EQ(position.enclosed_count[0], 0);
  block_cell(23);
  EXPECT_EQ(position.enclosed_count[0], 0);
  EXPECT_EQ(counter_differences(), "");
  // Placing a piece on the last free neighbour encloses it again.
  unblock_cell(23);
  place_piece(2, 23);
  EXPECT_EQ(position.enclosed_count[0], 1);
  EXPECT_EQ(counter_differences(), "");
}

TEST(Position, PlacingOnASharedJumpDestinationTakesEveryonesJumps) {
  // C3 (44) is at distance two from A1, A3 (player 0), E5 (player 1), C5 (2).
  set_up("s.s../....../....x../......../....o..../......../......./....../..... s");
  const int before[3] = {position.move_count[0], position.move_count[1], position.move_count[2]};
  ASSERT_EQ(position.jump_count[0][44], 2);
  ASSERT_EQ(position.jump_count[1][44], 1);
  ASSERT_EQ(position.jump_count[2][44], 1);
  place_piece(1, 44);
  EXPECT_EQ(counter_differences(), "");
  EXPECT_EQ(position.move_count[0], before[0] - 2);
  EXPECT_EQ(position.move_count[2], before[2] - 1);
}

TEST(Position, BlockingTakesAwayMovesIntoTheCell) {
  set_up_new_game();
  block_cell(23);  // A2: a clone destination of player 0
  EXPECT_EQ(position.move_count[0], 15);
  block_cell(44);  // C3: a jump destination of player 0
  EXPECT_EQ(position.move_count[0], 14);
  EXPECT_EQ(counter_differences(), "");
  unblock_cell(23);
  unblock_cell(44);
  EXPECT_EQ(position.move_count[0], 16);
  EXPECT_EQ(counter_differences(), "");
}

TEST(Position, RedrawHookOnlyWhenAsked) {
  static std::vector<std::pair<int, int>> drawn;
  install_redraw_hook([](Cell x, std::uint8_t content) { drawn.emplace_back(x, content); });
  set_up_new_game();
  redraw_on_change = 0;
  place_piece(2, 66);
  EXPECT_TRUE(drawn.empty());
  redraw_on_change = 1;
  convert_piece(2, 1, 66);
  remove_piece(1, 66);
  place_piece(0, 66);
  redraw_on_change = 0;
  install_redraw_hook(nullptr);
  const std::vector<std::pair<int, int>> expected = {{66, 2}, {66, 0}, {66, 1}};
  EXPECT_EQ(drawn, expected);
}

}  // namespace
}  // namespace quillmere
