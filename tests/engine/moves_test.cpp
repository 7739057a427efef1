/*
 * Checks making and taking back moves: the capture masks, the counters and a byte-exact restore on
 * chosen positions, the rotation of the side to move, the move list against a direct scan of the
 * board through random games, and the search stack. Each move goes in through move_from and
 * move_to; a zero from adds a piece at to.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "engine/move_list.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "support/board_scan.h"
#include "support/random_play.h"

namespace quillmere {
namespace {

// Around E5 (66): D4 o, D5 x, E4 s, F6 o, F5 blocked; E6 empty.
constexpr const char* CROWDED_CENTRE =
    "...../....../......./...ox.../..ss...../...#o.../......./....../..... s";

// One make-and-unmake case: mask_next and mask_prev are the expected capture masks afterwards, and
// their bits together count the captured pieces.
struct MoveCase {
  const char* name;
  const char* position;
  Cell from, to;
  std::uint8_t mask_next, mask_prev;
};

const MoveCase MOVE_CASES[] = {
    {"clone capturing both others", CROWDED_CENTRE, 0, 66, 0b001001, 0b000010},
    {"jump capturing both others", CROWDED_CENTRE, 64, 66, 0b001001, 0b000010},
    {"clone by the next player", "...../....../......./...ox.../..ss...../...#o.../......./....../..... o",
     0, 66, 0b000010, 0b000100},
    {"jump beside own pieces only", "s.s../.s..../......./......../........./......../......./....../..... s",
     22, 44, 0, 0},
    {"clone into a corner", "s...o/....../......./......../x.......x/......../......./....../o...s x", 0, 52, 0, 0},
    {"pass", CROWDED_CENTRE, 0, MOVE_PASS, 0, 0},
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class MakeUnmake : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MakeUnmake, MasksAndExactRestore) {
  const MoveCase& c = GetParam();
  ASSERT_EQ(set_up_position(c.position), "");
  const Position before = position;
  const std::uint8_t mover = position.side_to_move;
  move_from = c.from;
  move_to = c.to;
  make_move();
  EXPECT_EQ(capture_mask_next, c.mask_next);
  EXPECT_EQ(capture_mask_prev, c.mask_prev);
  EXPECT_EQ(position.side_to_move, next_player(mover));
  EXPECT_EQ(testing::counter_differences(), "");
  if (c.to != MOVE_PASS) {
    // Clone into E5 on CROWDED_CENTRE: the masks 0b001001 and 0b000010 hold three bits, so s grows
    // by 1 + 3 = 4, while the jump from 64 adds only the 3 captures.
    const int captured = __builtin_popcount(c.mask_next | c.mask_prev);
    EXPECT_EQ(position.piece_count[mover], before.piece_count[mover] + (c.from ? 0 : 1) + captured);
    if (c.from) {
      EXPECT_EQ(position.board[c.from], CELL_EMPTY);
    }
  } else {
    // A pass must leave every board byte as it was.
    EXPECT_EQ(std::memcmp(position.board, before.board, BOARD_SIZE), 0);
  }
  unmake_move();
  EXPECT_EQ(move_from, c.from);
  EXPECT_EQ(move_to, c.to);
  // Comparing the whole struct byte for byte catches any counter or board entry that unmake_move
  // leaves changed.
  EXPECT_EQ(std::memcmp(&position, &before, sizeof position), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MakeUnmake, ::testing::ValuesIn(MOVE_CASES),
                         [](const auto& param_info) {
                           // gtest names allow only letters, digits and underscores, so "clone
                           // into a corner" becomes "clone_into_a_corner".
                           std::string name = param_info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(Moves, SideToMoveCyclesBothWays) {
  set_up_new_game();
  // Passes from side 0 must go 1, 2, 0, and unmaking them must go 2, 1, 0.
  position.side_to_move = 0;
  move_from = NO_CELL;
  move_to = MOVE_PASS;
  const std::uint8_t forward[] = {1, 2, 0};
  for (std::uint8_t expected : forward) {
    make_move();
    EXPECT_EQ(position.side_to_move, expected);
  }
  const std::uint8_t backward[] = {2, 1, 0};
  for (std::uint8_t expected : backward) {
    unmake_move();
    EXPECT_EQ(position.side_to_move, expected);
  }
}

// The list holds exactly the moves a direct look at the board finds, in the
// search's order (destinations upwards, the clone first), and the pass alone
// for a side without a move; a played move taken back restores the position.
TEST(Moves, ListAgreesWithTheBoardThroughRandomGames) {
  for (unsigned seed : {1u, 2u, 3u}) {
    // Seed 2 starts with blocked cells along the top rows, and the other seeds start with three
    // blocked in the centre.
    ASSERT_EQ(set_up_position(seed == 2 ? "s.##o/...###/....###/......../x.......x/......../......./....../s...x o"
                                        : "s...o/....../......./...##.../x...#...x/......../......./....../o...s s"),
              "");
    testing::RandomPlay play(seed);
    for (int ply = 0; ply < 150 && !game_over(); ++ply) {
      MoveList list;
      list_moves(list);
      const auto expected = testing::legal_moves();
      ASSERT_EQ(list.length, static_cast<int>(expected.size())) << "seed " << seed << " ply " << ply;
      for (int i = 0; i < list.length; ++i) {
        if (i > 0) {
          EXPECT_LE(list.moves[i - 1].to, list.moves[i].to);
          // Where two moves share a destination the later one must have a source, so the clone to
          // a cell comes before any jump to it.
          if (list.moves[i - 1].to == list.moves[i].to) {
            EXPECT_NE(list.moves[i].from, NO_CELL);
          }
        }
        bool found = false;
        for (const PlayedMove& m : expected) found |= m.from == list.moves[i].from && m.to == list.moves[i].to;
        EXPECT_TRUE(found) << "seed " << seed << " ply " << ply << " move " << i;
      }
      const Position before = position;
      // ply % list.length varies which move is tried each ply, apart from the random move that
      // then advances the game.
      const Move pick = list.moves[ply % list.length];
      const PlayedMove played = make_played_move(pick.from, pick.to);
      unmake_played_move(played);
      ASSERT_EQ(std::memcmp(&position, &before, sizeof position), 0) << "seed " << seed << " ply " << ply;
      play.play_move();
    }
  }
}

// A line of pushes and as many pops restores the position, plies_left and
// the registers of the first push, whatever the deeper plies did to them.
TEST(Moves, SearchStackRestoresEverything) {
  set_up_new_game();
  testing::RandomPlay warm_up(7);
  for (int i = 0; i < 30; ++i) warm_up.play_move();
  const Position before = position;
  std::mt19937 random(11);
  // Each push lowers plies_left by one, so after depth + 1 pushes it reads 14 - depth.
  plies_left = 15;
  Cell first_from = 0, first_to = 0;
  for (int depth = 0; depth < SEARCH_STACK_SIZE; ++depth) {
    const auto moves = testing::legal_moves();
    const auto& move = moves[random() % moves.size()];
    move_from = move.from;
    move_to = move.to;
    // Deeper pushes overwrite move_from and move_to, so the first pair is kept to check that the
    // pops bring it back.
    if (depth == 0) first_from = move.from, first_to = move.to;
    search_push();
    ASSERT_EQ(plies_left, 14 - depth);
  }
  for (int depth = 0; depth < SEARCH_STACK_SIZE; ++depth) search_pop();
  EXPECT_EQ(plies_left, 15);
  EXPECT_EQ(move_from, first_from);
  EXPECT_EQ(move_to, first_to);
  EXPECT_EQ(std::memcmp(&position, &before, sizeof position), 0);
}

}  // namespace
}  // namespace quillmere
