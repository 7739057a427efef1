/*
 * Recomputes the global position's counters from its board and lists every entry that disagrees.
 * scan adds each hexagon place to the counters of the indices one or two steps away, then counts
 * enclosed pieces from the finished empty-neighbour counts; count_legal_moves counts moves by
 * brute force.
 */
#include "support/board_scan.h"

#include <cstdlib>
#include <sstream>

#include "engine/position.h"

namespace quillmere::testing {

namespace {

constexpr int N = 9;

// Row and column may differ by at most four: (0, 4) is on the hexagon, (0, 5) is off.
bool on_hexagon(int row, int column) {
  return row >= 0 && row < N && column >= 0 && column < N && std::abs(row - column) <= 4;
}

// The hexagon's distance between two (row, column) places.
int distance(int r1, int c1, int r2, int c2) {
  const int dr = r2 - r1, dc = c2 - c1;
  // Steps of the same sign go together along the diagonal, so (1, 1) is one step away; opposite
  // signs add, so (1, -1) is two.
  if ((dr >= 0 && dc >= 0) || (dr <= 0 && dc <= 0)) return std::max(std::abs(dr), std::abs(dc));
  return std::abs(dr) + std::abs(dc);
}

// Rows lie 10 indices apart from 22 on: (0, 0) is 22 and (2, 3) is 45.
int index_of(int row, int column) { return 22 + 10 * row + column; }
int content(int row, int column) { return position.board[index_of(row, column)]; }
int owner(int row, int column) {
  const int c = content(row, column);
  // Contents 1 to 3 belong to players 0 to 2; every other content gives -1 and counts as no piece.
  return (c >= 1 && c <= 3) ? c - 1 : -1;
}

struct Expected {
  int adjacent[3][256] = {};
  int jump[3][256] = {};
  int empty_neighbours[256] = {};
  int moves[3] = {};
  int enclosed[3] = {};
  int pieces[3] = {};
};

// Each board place (r, c) contributes to the counters of every index within
// distance one or two of it, off-board indices included.
Expected scan() {
  Expected e;
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      if (!on_hexagon(r, c)) continue;
      const int who = owner(r, c);
      if (who >= 0) ++e.pieces[who];
      // Of the 25 offsets, distance 1 feeds adjacent or, for a place with no piece,
      // empty_neighbours; distance 2 feeds jump for pieces only; (2, -1), at distance 3, feeds
      // nothing.
      for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc) {
          const int d = distance(0, 0, dr, dc);
          const int target = index_of(r + dr, c + dc);
          if (d == 1) {
            if (who >= 0) ++e.adjacent[who][target];
            else ++e.empty_neighbours[target];
          } else if (d == 2 && who >= 0) {
            ++e.jump[who][target];
          }
        }
    }
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      if (!on_hexagon(r, c)) continue;
      const int who = owner(r, c);
      if (who >= 0 && e.empty_neighbours[index_of(r, c)] == 0) ++e.enclosed[who];
    }
  for (int p = 0; p < 3; ++p) e.moves[p] = count_legal_moves(p);
  return e;
}

}  // namespace

// Own pieces two away each give a move, but any number of own neighbours give one clone: three
// neighbours and one piece two away make two moves.
int count_legal_moves(int player) {
  int moves = 0;
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      if (!on_hexagon(r, c) || content(r, c) != 0) continue;
      bool clone = false;
      for (int sr = 0; sr < N; ++sr)
        for (int sc = 0; sc < N; ++sc) {
          if (!on_hexagon(sr, sc) || owner(sr, sc) != player) continue;
          const int d = distance(sr, sc, r, c);
          if (d == 1) clone = true;
          if (d == 2) ++moves;
        }
      if (clone) ++moves;
    }
  return moves;
}

std::string counter_differences() {
  const Expected e = scan();
  std::ostringstream out;
  // check writes one line for every differing entry, so the result is empty only when all agree.
  auto check = [&](const char* name, int index, int actual, int expected) {
    if (actual != expected)
      out << name << "[" << index << "] is " << actual << ", scan gives " << expected << "\n";
  };
  for (int p = 0; p < 3; ++p) {
    for (int x = 0; x < 256; ++x) {
      check(p == 0 ? "adjacent_count[0]" : p == 1 ? "adjacent_count[1]" : "adjacent_count[2]", x,
            position.adjacent_count[p][x], x < BOARD_SIZE ? e.adjacent[p][x] : 0);
      check(p == 0 ? "jump_count[0]" : p == 1 ? "jump_count[1]" : "jump_count[2]", x,
            position.jump_count[p][x], x < BOARD_SIZE ? e.jump[p][x] : 0);
    }
    check("move_count", p, position.move_count[p], e.moves[p]);
    check("enclosed_count", p, position.enclosed_count[p], e.enclosed[p]);
    check("piece_count", p, position.piece_count[p], e.pieces[p]);
  }
  for (int x = 0; x < BOARD_SIZE; ++x)
    check("empty_neighbours", x, position.empty_neighbours[x], e.empty_neighbours[x]);
  return out.str();
}

}  // namespace quillmere::testing
