// The search's edge cases on small hand-made positions, and the whole
// search checked against a plain transcription (reference_search) on many
// positions, with the search state carried from one search to the next.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "computer/computer_player.h"
#include "computer/search_check.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "reference_search.h"
#include "support/random_play.h"

namespace quillmere {
namespace {

// s on A1 can only clone to A2: every other neighbour and jump cell is blocked.
constexpr const char* SINGLE_MOVE =
    "s.#.o/###.../###..../......../x.......x/......../......./....../o...x s";
// o on A5 is walled in by blocked cells and can never move.
constexpr const char* NEXT_PLAYER_WALLED_IN =
    "s.##o/...###/....###/......../x.......x/......../......./....../s...x s";
// s's only move fills the last empty cell: the game ends below the root.
constexpr const char* LAST_EMPTY_CELL =
    "s.###/######/#######/########/#########/########/#######/######/###ox s";
// s can clone to A2 or B1, and either gives the same counters.
constexpr const char* TWO_EQUAL_MOVES =
    "s.###/.#####/#######/########/#########/########/#######/######/###ox s";

constexpr Cell A1 = 22, A2 = 23, A3 = 24, A5 = 26, B1 = 32, B2 = 33, E5 = 66;

void set_up(const char* text) {
  ASSERT_EQ(set_up_position(text), "");
  reset_search_state();
}

// Searches one node with the given remembered move and bounds at plies_left p.
void search_at(int p, Cell remembered_from, Cell remembered_to, Value floor, Value cutoff) {
  plies_left = static_cast<std::int16_t>(p);
  ply_best_from[p] = remembered_from;
  ply_best_to[p] = remembered_to;
  search_nodes = 0;
  search_node(floor, cutoff, ROOT_RELAY);
}

TEST(Search, SingleLegalMoveIsChosenAtEveryLevel) {
  for (int level : {1, 3, 5}) {
    set_up(SINGLE_MOVE);
    ASSERT_EQ(position.move_count[0], 1);
    think(static_cast<std::int16_t>(level));
    EXPECT_EQ(move_from, NO_CELL) << "level " << level;
    EXPECT_EQ(move_to, A2) << "level " << level;
    EXPECT_EQ(pv_to[level - 1][level - 1], A2);
  }
}

TEST(Search, PlayerWithoutMovesPassesInsideTheTree) {
  set_up(NEXT_PLAYER_WALLED_IN);
  ASSERT_EQ(position.move_count[1], 0);
  const int root_moves = position.move_count[0];
  search_at(1, NO_CELL, NO_CELL, ROOT_FLOOR, ROOT_CUTOFF);
  // Each root move leads to o's pass and the pass to a horizon node.
  EXPECT_EQ(search_nodes, 1u + 2u * root_moves);
  EXPECT_EQ(pv_from[1][0], NO_CELL);
  EXPECT_EQ(pv_to[1][0], MOVE_PASS);
  EXPECT_EQ(plies_left, 1);
}

TEST(Search, FinishedGameInsideTheTreeIsScoredThere) {
  set_up(LAST_EMPTY_CELL);
  think(3);
  // Per iteration the root and its one child, where the game is over: s leads
  // 2 to 1 and 1.
  EXPECT_EQ(search_nodes, 6u);
  EXPECT_EQ(move_to, A2);
  EXPECT_EQ(score_mover, 65536 - 63);
  EXPECT_EQ(score_next, 63);
  EXPECT_EQ(score_prev, 63);
  // The finished child writes nothing, so the root copies the rows that the
  // earlier iterations left.
  for (int column = 0; column < 3; ++column) EXPECT_EQ(pv_to[2][column], A2) << column;
}

TEST(Search, FirstMoveTriedKeepsATie) {
  set_up(TWO_EQUAL_MOVES);
  search_at(0, NO_CELL, NO_CELL, ROOT_FLOOR, ROOT_CUTOFF);
  EXPECT_EQ(move_to, A2) << "the lower destination comes first";
  const Value value = score_mover;

  search_at(0, NO_CELL, B1, ROOT_FLOOR, ROOT_CUTOFF);
  EXPECT_EQ(move_to, B1) << "the remembered move comes first";
  EXPECT_EQ(score_mover, value);
  EXPECT_EQ(search_nodes, 3u) << "and is not tried again";
}

TEST(Search, RemembersOnlyLegalMovesAndTriesEachMoveOnce) {
  struct Remembered {
    const char* what;
    Cell from, to;
  };
  const Remembered cases[] = {
      {"occupied destination", NO_CELL, A1},
      {"clone destination no piece touches", NO_CELL, E5},
      {"jump from another player's piece", A5, A3},
      {"empty entry", NO_CELL, NO_CELL},
      {"pass", NO_CELL, MOVE_PASS},
      {"legal clone", NO_CELL, B2},
      {"legal jump", A1, A3},
  };
  for (const Remembered& c : cases) {
    set_up(std::string(START_POSITION).c_str());
    search_at(0, c.from, c.to, ROOT_FLOOR, ROOT_CUTOFF);
    EXPECT_EQ(search_nodes, 1u + 16u) << c.what;
    EXPECT_EQ(move_to, B2) << c.what;
    EXPECT_EQ(score_mover, 33033) << c.what;
    EXPECT_EQ(ply_best_to[0], B2) << c.what;
  }
}

TEST(Search, CutOffRemembersTheCuttingMoveAndEndsTheRow) {
  set_up(std::string(START_POSITION).c_str());
  // Any value reaches a cutoff of 2, so the remembered move cuts at once.
  search_at(0, NO_CELL, B1, ROOT_FLOOR, 2);
  EXPECT_EQ(search_nodes, 2u);
  EXPECT_EQ(move_to, B1);
  EXPECT_EQ(ply_best_to[0], B1);
  EXPECT_EQ(pv_to[0][0], B1);

  // One ply higher the row takes the child's continuation behind the move.
  pv_to[1][1] = E5;
  search_at(1, A1, A3, ROOT_FLOOR, 2);
  EXPECT_EQ(move_from, A1);
  EXPECT_EQ(move_to, A3);
  EXPECT_EQ(ply_best_from[1], A1);
  EXPECT_EQ(ply_best_to[1], A3);
  EXPECT_EQ(pv_from[1][1], A1);
  EXPECT_EQ(pv_to[1][1], A3);
  EXPECT_EQ(pv_from[1][0], pv_from[0][0]);
  EXPECT_EQ(pv_to[1][0], pv_to[0][0]);
}

// The bounds rotate as the text's example says: after the root's first move
// is worth v, the later root children get (1, -v, 65535), their children
// (1, 65535, -v) while the child's floor is 1, and the level below floor v.
TEST(Reference, BoundsRotateOverThreePlies) {
  ASSERT_EQ(set_up_position(START_POSITION), "");
  testing::ReferenceSearch reference;
  reference.record_calls = true;
  reference.think(3);

  const auto& calls = reference.calls;
  std::size_t root = 0;
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].ply == 2) root = i;
  std::vector<std::size_t> root_children;
  for (std::size_t i = root; i < calls.size(); ++i)
    if (calls[i].ply == 1) root_children.push_back(i);
  ASSERT_GE(root_children.size(), 3u);
  ASSERT_LT(root_children[1] + 2, calls.size());

  const testing::NodeCall& second = calls[root_children[1]];
  const Value v = negate(second.cutoff);
  EXPECT_EQ(second.floor, 1);
  EXPECT_EQ(second.relay, 65535);
  EXPECT_GT(v, 1);
  const testing::NodeCall& grandchild = calls[root_children[1] + 1];
  EXPECT_EQ(grandchild.ply, 0);
  EXPECT_EQ(grandchild.floor, 1);
  EXPECT_EQ(grandchild.cutoff, 65535);
  EXPECT_EQ(grandchild.relay, negate(v));
  const testing::NodeCall& great_grandchild = calls[root_children[1] + 2];
  EXPECT_EQ(great_grandchild.ply, -1);
  EXPECT_EQ(great_grandchild.floor, v);
}

struct Outcome {
  Cell from, to;
  Value scores[3];
  std::uint64_t nodes;
  Cell pv_from[MAX_PLIES][MAX_PLIES], pv_to[MAX_PLIES][MAX_PLIES];
  Cell remembered_from[MAX_PLIES], remembered_to[MAX_PLIES];
};
static_assert(sizeof(Outcome) == 16 + 2 * MAX_PLIES * MAX_PLIES + 2 * MAX_PLIES,
              "no padding, so that memcmp compares the fields only");

bool operator==(const Outcome& a, const Outcome& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void PrintTo(const Outcome& o, std::ostream* out) {
  *out << "move " << int(o.from) << "-" << int(o.to) << " scores " << o.scores[0] << " "
       << o.scores[1] << " " << o.scores[2] << " nodes " << o.nodes;
}

Outcome outcome_of(const Value (&scores)[3], std::uint64_t nodes, const Cell (&from)[MAX_PLIES][MAX_PLIES],
                   const Cell (&to)[MAX_PLIES][MAX_PLIES], const Cell (&best_from)[MAX_PLIES],
                   const Cell (&best_to)[MAX_PLIES]) {
  Outcome o{};
  o.from = move_from;
  o.to = move_to;
  std::memcpy(o.scores, scores, sizeof o.scores);
  o.nodes = nodes;
  std::memcpy(o.pv_from, from, sizeof o.pv_from);
  std::memcpy(o.pv_to, to, sizeof o.pv_to);
  std::memcpy(o.remembered_from, best_from, sizeof o.remembered_from);
  std::memcpy(o.remembered_to, best_to, sizeof o.remembered_to);
  return o;
}

std::vector<std::string> varied_positions() {
  std::vector<std::string> positions;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    EXPECT_EQ(set_up_position(START_POSITION), "");
    testing::RandomPlay play(seed);
    for (int step = 0; step < 160; ++step) {
      play.step();
      if (step % 40 == 39) positions.push_back(position_string());
    }
  }
  return positions;
}

// Both searches see the same positions in the same order within one run, so
// what one search leaves in the tables steers the next one alike.
TEST(Search, AgreesWithThePlainTranscription) {
  const std::vector<std::string> positions = varied_positions();
  std::vector<Outcome> fast, plain;
  reset_search_state();
  testing::ReferenceSearch reference;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      ASSERT_EQ(set_up_position(positions[i]), "");
      if (position.move_count[position.side_to_move] == 0) continue;
      const int level = 1 + static_cast<int>(i % 4);
      if (pass == 0) {
        search_nodes = 0;
        think(static_cast<std::int16_t>(level));
        const Value scores[3] = {score_mover, score_next, score_prev};
        fast.push_back(outcome_of(scores, search_nodes, pv_from, pv_to, ply_best_from, ply_best_to));
      } else {
        reference.nodes = 0;
        reference.think(level);
        const Value scores[3] = {reference.score[0], reference.score[1], reference.score[2]};
        plain.push_back(outcome_of(scores, reference.nodes, reference.pv_from, reference.pv_to,
                                   reference.remembered_from, reference.remembered_to));
      }
    }
  }
  ASSERT_EQ(fast.size(), plain.size());
  EXPECT_GT(fast.size(), 12u);
  for (std::size_t i = 0; i < fast.size(); ++i) EXPECT_EQ(fast[i], plain[i]) << "search " << i;
}

// The cross-check plays every move of the search on the engine's position
// too and compares each child and each horizon score; it runs the portable
// set code, so its outcomes, equal to those of the normal run, also hold the
// two set types to one another. Blocked cells test the enclosed counts.
TEST(Search, CrossCheckedAgainstTheEngineMoveByMove) {
  std::vector<std::string> positions = varied_positions();
  positions.push_back("oosss/ooos../ssos.../sss##..x/....#..xx/...##.xx/..xxx.x/.xsx../xxsx. o");
  positions.push_back("s#.../#...../xx..ooo/xxsssooo/sxsssosxx/xos..sso/os..sss/.....#/...#o x");
  std::vector<Outcome> outcomes[2];
  for (bool checked : {false, true}) {
    reset_search_state();
    search_cross_check = checked;
    search_check_failures = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
      ASSERT_EQ(set_up_position(positions[i]), "");
      if (position.move_count[position.side_to_move] == 0) continue;
      const std::string before = position_string();
      search_nodes = 0;
      think(static_cast<std::int16_t>(2 + i % 3));
      EXPECT_EQ(position_string(), before) << "search " << i;
      const Value scores[3] = {score_mover, score_next, score_prev};
      outcomes[checked].push_back(outcome_of(scores, search_nodes, pv_from, pv_to, ply_best_from, ply_best_to));
    }
  }
  search_cross_check = false;
  EXPECT_EQ(search_check_failures, 0u);
  ASSERT_EQ(outcomes[0].size(), outcomes[1].size());
  for (std::size_t i = 0; i < outcomes[0].size(); ++i) EXPECT_EQ(outcomes[1][i], outcomes[0][i]) << "search " << i;
}

}  // namespace
}  // namespace quillmere
