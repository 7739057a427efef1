// The strong player: its compact position against the rules engine over
// long random games, the time budget on a clock the test drives, the stop by
// a key, and both search methods on a capture no player could miss.
#include <gtest/gtest.h>

#include "computer/strong/bit_position.h"
#include "computer/strong/strong_player.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "platform/clock.h"
#include "support/random_play.h"
#include "waiting_key_host.h"

namespace quillmere {
namespace {

using namespace strong;

bool same_position(const BitPosition& a, const BitPosition& b) {
  return a.pieces[0] == b.pieces[0] && a.pieces[1] == b.pieces[1] && a.pieces[2] == b.pieces[2] &&
         a.open == b.open && a.key == b.key && a.side == b.side;
}

// Every move is checked twice: the move lists against the engine's counts,
// and a move made on the copy against the same move made by the engine.
TEST(StrongPosition, FollowsTheEngineThroughRandomGames) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    set_up_position(seed % 2 ? START_POSITION
                             : "s#..o/#...../......./...##.../x...#...x/......../......./.....#/o..#s x");
    testing::RandomPlay play(seed);
    for (int ply = 0; ply < 200 && !game_over(); ++ply) {
      const BitPosition before = bit_position_from_engine();
      BitMove moves[NODE_MOVES];
      for (int p = 0; p < PLAYERS; ++p) {
        ASSERT_EQ(generate_moves(before, p, moves, 0), position.move_count[p]) << "seed " << seed << " ply " << ply;
        EXPECT_EQ(can_move(before, p), position.move_count[p] != 0);
      }
      play.play_move();
      BitPosition after;
      if (move_to == MOVE_PASS) {
        play_pass(before, position.side_to_move, after);
      } else {
        const BitMove m{move_from == NO_CELL ? CLONE : bit_tables.number_of[move_from],
                        bit_tables.number_of[move_to], before.side};
        play_move(before, m, position.side_to_move, after);
      }
      ASSERT_TRUE(same_position(after, bit_position_from_engine())) << "seed " << seed << " ply " << ply;
    }
  }
}

bool is_legal_for_side(Cell from, Cell to) {
  const BitPosition pos = bit_position_from_engine();
  BitMove moves[NODE_MOVES];
  const int count = generate_moves(pos, pos.side, moves, 0);
  for (int i = 0; i < count; ++i)
    if ((moves[i].from == CLONE ? NO_CELL : bit_tables.cell_of[moves[i].from]) == from &&
        bit_tables.cell_of[moves[i].to] == to)
      return true;
  return false;
}

// A clock that moves on by a fixed step at every look.
constexpr std::int64_t CLOCK_STEP_US = 250;
std::int64_t fake_now;
std::int64_t stepping_clock() { return fake_now += CLOCK_STEP_US; }

class FakeClock : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_now = 0;
    install_strong_clock(stepping_clock);
  }
  void TearDown() override { install_strong_clock(steady_microseconds); }
};

TEST_F(FakeClock, StopsWithinATenthOverItsBudget) {
  const char* middle = ".sss./.sssss/.oooxs./.sooxxxx/.sssooxxx/..soo.../...oo.o/...xxo/o..xx s";
  for (unsigned budget_ms : {1u, 20u, 200u}) {
    for (StrongMethod method : {StrongMethod::PARANOID, StrongMethod::BEST_REPLY}) {
      set_up_position(middle);
      fake_now = 0;
      const StrongResult result = strong_think({StrongBudget::Unit::MILLISECONDS, budget_ms}, method);
      EXPECT_LE(fake_now, budget_ms * 1100) << budget_ms << " ms";
      EXPECT_TRUE(is_legal_for_side(move_from, move_to)) << budget_ms << " ms";
      if (budget_ms >= 20) {
        EXPECT_GE(result.depth, 1);
      }
    }
  }
}

TEST(StrongPlayer, AWaitingKeyStopsItAtOnceAndStaysUnread) {
  set_up_position(START_POSITION);
  const testing::WaitingKeyHost host(2);
  // Without the key the search would take its whole minute.
  const StrongResult result = strong_think({StrongBudget::Unit::MILLISECONDS, 60'000});
  EXPECT_TRUE(result.stopped_by_key);
  EXPECT_EQ(host.calls(), 2);
  EXPECT_EQ(host.reads(), 0);
  EXPECT_TRUE(is_legal_for_side(move_from, move_to));
}

// s jumps into the middle of six o pieces, far more than any other move takes.
TEST(StrongPlayer, BothMethodsTakeTheObviousCapture) {
  for (StrongMethod method : {StrongMethod::PARANOID, StrongMethod::BEST_REPLY}) {
    set_up_position(".soo./..o.o./...oo../......../x.......x/......../......./....../o...s s");
    strong_think({StrongBudget::Unit::MILLISECONDS, 200}, method);
    EXPECT_EQ(move_from, make_cell(0, 1));
    EXPECT_EQ(move_to, make_cell(1, 3)) << "method " << static_cast<int>(method);
  }
}

}  // namespace
}  // namespace quillmere
