// The scoring rules on hand-set counters: the worked example of the leaf
// evaluation, the finished-game table and the rotation of the registers.
#include <gtest/gtest.h>

#include "computer/evaluation.h"
#include "engine/position.h"

namespace quillmere {
namespace {

struct Counters {
  std::uint8_t pieces[3], enclosed[3], moves[3], side;
};

void set_counters(const Counters& c) {
  for (int p = 0; p < 3; ++p) {
    position.piece_count[p] = c.pieces[p];
    position.enclosed_count[p] = c.enclosed[p];
    position.move_count[p] = c.moves[p];
  }
  position.side_to_move = c.side;
}

struct Expected {
  Value mover, next, prev;
};

Expected registers() { return {score_mover, score_next, score_prev}; }

bool operator==(const Expected& a, const Expected& b) {
  return a.mover == b.mover && a.next == b.next && a.prev == b.prev;
}
void PrintTo(const Expected& e, std::ostream* out) {
  *out << "(" << e.mover << ", " << e.next << ", " << e.prev << ")";
}

TEST(EvaluateLeaf, WorkedExampleForEachSideToMove) {
  // Material 10, 8, 8 (enclosed pieces count twice) and moves 20, 15, 18:
  // player 0 gets 32768 + 514, player 1 32768 - 517, player 2 32768 - 514.
  const Value v0 = 32768 + 514, v1 = 32768 - 517, v2 = 32768 - 514;
  const Expected by_side[3] = {{v0, v1, v2}, {v1, v2, v0}, {v2, v0, v1}};
  for (std::uint8_t side = 0; side < 3; ++side) {
    set_counters({{7, 8, 5}, {3, 0, 3}, {20, 15, 18}, side});
    evaluate_leaf();
    EXPECT_EQ(registers(), by_side[side]) << "side to move " << int(side);
  }
}

TEST(EvaluateLeaf, EvenCountersGiveEvenValues) {
  set_counters({{9, 9, 9}, {2, 2, 2}, {30, 30, 30}, 2});
  evaluate_leaf();
  EXPECT_EQ(registers(), (Expected{32768, 32768, 32768}));
}

TEST(EvaluateLeaf, ExtremesStayInsideTheLeafRange) {
  // The largest material lead with the largest mobility lead, and a player
  // with no move at all: still a leaf value, never a finished-game value.
  set_counters({{61, 0, 0}, {61, 0, 0}, {255, 0, 0}, 0});
  evaluate_leaf();
  EXPECT_EQ(registers(), (Expected{64255, 1281, 1281}));
}

struct FinishedCase {
  const char* name;
  std::uint8_t pieces[3];
  std::uint8_t side;
  Expected expected;
};

void PrintTo(const FinishedCase& c, std::ostream* out) { *out << c.name; }

class ScoreFinishedGame : public ::testing::TestWithParam<FinishedCase> {};

TEST_P(ScoreFinishedGame, RanksByPieces) {
  const FinishedCase& c = GetParam();
  set_counters({{c.pieces[0], c.pieces[1], c.pieces[2]}, {5, 5, 5}, {0, 0, 0}, c.side});
  score_finished_game();
  EXPECT_EQ(registers(), c.expected);
}

const FinishedCase FINISHED_CASES[] = {
    {"AllEqual", {20, 20, 20}, 0, {32767, 32767, 32767}},
    {"TwoShareTheLead", {20, 20, 10}, 0, {32767, 32767, 54}},
    {"TwoShareTheLastPlace", {10, 10, 20}, 0, {54, 54, 65536 - 54}},
    {"MoverSecond", {20, 10, 30}, 0, {54, 44, 65536 - 54}},
    {"MoverFirst", {30, 10, 20}, 0, {65536 - 54, 44, 54}},
    {"SeenFromTheLastPlayer", {30, 10, 20}, 2, {54, 65536 - 54, 44}},
    {"OnePlayerHoldsTheBoard", {0, 61, 0}, 1, {65536 - 3, 3, 3}},
    {"OnePieceLeft", {1, 0, 0}, 0, {65536 - 63, 63, 63}},
};

INSTANTIATE_TEST_SUITE_P(Table, ScoreFinishedGame, ::testing::ValuesIn(FINISHED_CASES),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quillmere
