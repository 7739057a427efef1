// perft checked against an independent brute-force count: a plain 9 x 9
// board, moves found by the hexagon's distance, captures applied by hand and
// positions copied rather than unmade. It shares nothing with the engine but
// the position string it starts from. Three moves deep the cases bring every
// rule into play (clones, jumps, captures, passes, the end of the game); the
// deeper checks, slow under the sanitizers, run in an optimised build.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/position.h"
#include "engine/position_string.h"
#include "perft.h"

namespace quillmere {
namespace {

// Row r and column c lie on the hexagon when |r − c| ≤ 4, which leaves 61 of the 81 cells; side
// runs from 0 to 2.
struct Plain {
  std::array<std::array<int, 9>, 9> cell;  // -2 off, -1 blocked, 0 empty, 1..3 piece
  int side;
};

bool on_hexagon(int r, int c) { return r >= 0 && r < 9 && c >= 0 && c < 9 && std::abs(r - c) <= 4; }

// When dr and dc have the same sign, a diagonal step counts once, so the distance is the larger of
// the two; otherwise it is their sum. (1, 1) is 1 and (1, −1) is 2, which leaves six neighbours at
// distance 1.
int distance(int dr, int dc) {
  if ((dr >= 0 && dc >= 0) || (dr <= 0 && dc <= 0)) return std::max(std::abs(dr), std::abs(dc));
  return std::abs(dr) + std::abs(dc);
}

// Each character fills the next hexagon cell in its row, skipping the off-board columns first: row
// 5 starts at column 1. The letter after the space names the side to move.
Plain from_string(const std::string& text) {
  Plain plain{};
  int r = 0, c = 0;
  for (auto& row : plain.cell) row.fill(-2);
  std::size_t i = 0;
  for (; text[i] != ' '; ++i) {
    const char ch = text[i];
    if (ch == '/') { ++r; c = 0; continue; }
    while (!on_hexagon(r, c)) ++c;
    plain.cell[r][c++] = ch == '.' ? 0 : ch == '#' ? -1 : ch == 's' ? 1 : ch == 'o' ? 2 : 3;
  }
  const char side = text[i + 1];
  plain.side = side == 's' ? 0 : side == 'o' ? 1 : 2;
  return plain;
}

struct PlainMove { int fr, fc, tr, tc; bool jump; };

// Each empty cell gives one jump per own piece at distance 2, and one clone if any own piece is at
// distance 1, so several pieces cloning to the same cell count once. A null out only counts.
// Offsets of ±2 cover every cell within distance 2.
int moves_of(const Plain& p, int player, PlainMove* out) {
  int n = 0;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      if (!on_hexagon(r, c) || p.cell[r][c] != 0) continue;
      bool clone = false;
      for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc) {
          const int sr = r + dr, sc = c + dc;
          if (!on_hexagon(sr, sc) || p.cell[sr][sc] != player + 1) continue;
          if (distance(dr, dc) == 1) clone = true;
          if (distance(dr, dc) == 2 && out) out[n] = {sr, sc, r, c, true};
          if (distance(dr, dc) == 2) ++n;
        }
      if (clone) {
        if (out) out[n] = {0, 0, r, c, false};
        ++n;
      }
    }
  return n;
}

// A clone keeps its source and a jump empties it. Every piece among the six neighbours then takes
// the mover's colour, while blocked and empty cells stay as they are.
Plain after(const Plain& p, const PlainMove& m) {
  Plain q = p;
  const int mover = p.side + 1;
  if (m.jump) q.cell[m.fr][m.fc] = 0;
  q.cell[m.tr][m.tc] = mover;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) {
      const int r = m.tr + dr, c = m.tc + dc;
      if (distance(dr, dc) == 1 && on_hexagon(r, c) && q.cell[r][c] > 0) q.cell[r][c] = mover;
    }
  q.side = (p.side + 1) % 3;
  return q;
}

// A position where no player can move counts 0 at any depth from 1 up. A side without moves passes
// as a single move without placing a piece, so depth still falls by one.
std::uint64_t brute_perft(const Plain& p, int depth) {
  if (depth == 0) return 1;
  if (moves_of(p, 0, nullptr) + moves_of(p, 1, nullptr) + moves_of(p, 2, nullptr) == 0) return 0;
  PlainMove moves[256];
  const int n = moves_of(p, p.side, moves);
  if (n == 0) {
    Plain q = p;
    q.side = (p.side + 1) % 3;
    return brute_perft(q, depth - 1);
  }
  // At depth 1 the move count is the answer, which saves building the positions.
  if (depth == 1) return n;
  std::uint64_t total = 0;
  for (int i = 0; i < n; ++i) total += brute_perft(after(p, moves[i]), depth - 1);
  return total;
}

struct PerftCase {
  const char* name;
  const char* position;
  int depth;  // the deepest check, in an optimised build (BRUTE_FORCE_DEPTH)
};

const PerftCase PERFT_CASES[] = {
    {"start", "s...o/....../......./......../x.......x/......../......./....../o...s s", 5},
    {"blocked_centre", "s...o/....../......./...##.../x...#...x/...##.../......./....../o...s o", 5},
    {"blocked_ring", "s#..o/#...../......./......../x.......x/......../......./.....#/o..#s x", 5},
    {"crowded", "ssoox/sx..o./..s..../x..o..x./.s..#..o./o..x..../..s..../#....o/o.x.s s", 4},
    {"one_player_boxed_in", "so#../x###../####.../......../........./......../......./....../..... s", 5},
    {"finished", "s####/######/#######/########/#########/########/#######/######/##### s", 3},
};

void PrintTo(const PerftCase& c, std::ostream* out) { *out << c.name; }

class Perft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(Perft, MatchesBruteForce) {
  const PerftCase& c = GetParam();
  ASSERT_EQ(set_up_position(c.position), "");
  const Plain plain = from_string(c.position);
  // Each case is checked up to its own depth or BRUTE_FORCE_DEPTH, whichever is smaller.
  for (int depth = 1; depth <= std::min(c.depth, BRUTE_FORCE_DEPTH); ++depth)
    EXPECT_EQ(perft(depth), brute_perft(plain, depth)) << "depth " << depth;
}

INSTANTIATE_TEST_SUITE_P(Positions, Perft, ::testing::ValuesIn(PERFT_CASES),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Perft, StartPositionFigures) {
  ASSERT_EQ(set_up_position(START_POSITION), "");
  // These numbers are fixed in the test, so this check holds the engine to values no other code
  // produces.
  const std::uint64_t expected[] = {16, 254, 4000, 84788, 1782244};
  for (int depth = 1; depth <= 5; ++depth) EXPECT_EQ(perft(depth), expected[depth - 1]);
}

}  // namespace
}  // namespace quillmere
