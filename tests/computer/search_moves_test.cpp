// The search's own push and pop (taking a move back from the position saved
// at its node), and its horizon push and pop, against the engine's make_move
// and unmake_move and against a direct count of the board, for every legal
// move of many varied positions (captures of both kinds, passes, blocked
// cells).
#include <gtest/gtest.h>

#include <cstring>

#include "computer/search_moves.h"
#include "engine/position_string.h"
#include "support/board_scan.h"
#include "support/random_play.h"

namespace quillmere {
namespace {

bool same_position(const Position& a, const Position& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SearchMoves, PushAndPopMatchTheEngine) {
  int moves_checked = 0;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    ASSERT_EQ(set_up_position(START_POSITION), "");
    testing::RandomPlay play(seed);
    for (int step = 0; step < 300; ++step) {
      play.step();
      if (step % 10 != 0) continue;
      prepare_search_moves();
      const Position before = position;
      const std::string text = position_string();
      for (const testing::PlayedMove& move : testing::legal_moves()) {
        move_from = move.from;
        move_to = move.to;
        make_move();
        const Position after = position;
        const std::uint8_t mask_next = capture_mask_next, mask_prev = capture_mask_prev;
        unmake_move();
        ASSERT_TRUE(same_position(position, before));

        plies_left = 5;
        search_moves::save_position<search_moves::JumpCounts::KEPT>(5);
        search_moves::push();
        ASSERT_EQ(testing::counter_differences(), "") << text << " " << int(move.from) << "-" << int(move.to);
        ASSERT_TRUE(same_position(position, after)) << position_string();
        EXPECT_EQ(plies_left, 4);
        EXPECT_EQ(search_stack.mask_next[5], mask_next);
        EXPECT_EQ(search_stack.mask_prev[5], mask_prev);
        move_from = move_to = 0;
        search_moves::pop();
        ASSERT_TRUE(same_position(position, before)) << position_string();
        EXPECT_EQ(plies_left, 5);
        EXPECT_EQ(move_from, move.from);
        EXPECT_EQ(move_to, move.to);
        EXPECT_EQ(capture_mask_next, mask_next);
        EXPECT_EQ(capture_mask_prev, mask_prev);

        // A horizon move leaves the jump counts alone.
        search_moves::save_position<search_moves::JumpCounts::LEFT>(5);
        search_moves::push_to_horizon();
        Position expected = after;
        std::memcpy(expected.jump_count, before.jump_count, sizeof expected.jump_count);
        ASSERT_TRUE(same_position(position, expected)) << text << " " << int(move.from) << "-" << int(move.to);
        EXPECT_EQ(plies_left, 4);
        search_moves::pop_from_horizon();
        ASSERT_TRUE(same_position(position, before)) << text << " " << int(move.from) << "-" << int(move.to);
        EXPECT_EQ(plies_left, 5);
        EXPECT_EQ(search_stack.mask_next[5], mask_next);
        EXPECT_EQ(search_stack.mask_prev[5], mask_prev);
        EXPECT_EQ(capture_mask_next, mask_next);
        EXPECT_EQ(capture_mask_prev, mask_prev);
        ++moves_checked;
      }
    }
  }
  EXPECT_GT(moves_checked, 5000);
}

}  // namespace
}  // namespace quillmere
