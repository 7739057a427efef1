/*
 * A plain recursive three-player search with its own leaf and finished-game values in 16-bit
 * words; each node tries the remembered move first, then every cell's moves, and think deepens one
 * ply at a time. Each node leaves three values in score, rotated so that score[0] is the side to
 * move's, score[1] the next player's and score[2] the previous one's. Remembered moves and
 * principal lines are indexed by plies left and shared by all nodes.
 */
#include "reference_search.h"

#include <algorithm>

#include "engine/moves.h"
#include "engine/position.h"
#include "platform/keyboard.h"

namespace quillmere::testing {

namespace {

using Word = std::uint16_t;

Word neg(Word v) { return static_cast<Word>(65536 - v); }

int material(int p) { return position.piece_count[p] + position.enclosed_count[p]; }

// Material 10 and 8 with moves 20 and 15 gives (2 + 128) * 256 + 5 = 33285, that is 32768 + 517.
Word pair_value(int a, int b) {
  return static_cast<Word>(((material(a) - material(b) + 128) * 256 + position.move_count[a] -
                            position.move_count[b]) & 0xFFFF);
}

}  // namespace

void ReferenceSearch::evaluate() {
  Word value[3];
  for (int x = 0; x < 3; ++x)
    value[x] = std::min(pair_value(x, (x + 1) % 3), pair_value(x, (x + 2) % 3));
  for (int k = 0; k < 3; ++k) score[k] = value[(position.side_to_move + k) % 3];
}

void ReferenceSearch::score_finished() {
  const std::uint8_t* n = position.piece_count;
  const int top = std::max({n[0], n[1], n[2]});
  const int leaders = (n[0] == top) + (n[1] == top) + (n[2] == top);
  Word value[3];
  for (int x = 0; x < 3; ++x) {
    const int other = std::max(n[(x + 1) % 3], n[(x + 2) % 3]);
    // Behind the leader a player gets 64 less the gap (10 against 20 gives 54); a sole leader gets
    // the gap less 64, wrapped (30 against 20 gives 65536 - 54); a shared lead gets 0x7FFF.
    if (n[x] < top) value[x] = static_cast<Word>(n[x] - top + 64);
    else if (leaders == 1) value[x] = static_cast<Word>((top - other - 64) & 0xFFFF);
    else value[x] = 0x7FFF;
  }
  for (int k = 0; k < 3; ++k) score[k] = value[(position.side_to_move + k) % 3];
}

void ReferenceSearch::node(Word floor, Word cutoff, Word relay) {
  ++nodes;
  const int p = plies_left;
  if (record_calls) calls.push_back({p, floor, cutoff, relay});
  if (position.move_count[0] == 0 && position.move_count[1] == 0 && position.move_count[2] == 0) {
    score_finished();
    return;
  }
  if (p < 0) {
    evaluate();
    return;
  }
  // A waiting key ends a node with four or more plies left, leaving score untouched.
  if (p >= 4 && key_waiting()) return;
  const int x = position.side_to_move;
  Word best[3] = {0, 0, 0};

  // True when the move in the registers cuts the node off.
  auto try_move = [&]() {
    search_push();
    // The child's bounds are this node's rotated; its score[2] is the value of the player who
    // moved here, so best takes the child's registers rotated back.
    node(neg(relay), neg(floor), cutoff);
    search_pop();
    // On a tie the first move tried stays.
    if (!(score[2] > best[0])) return false;
    for (int k = 0; k < p; ++k) {
      pv_from[p][k] = pv_from[p - 1][k];
      pv_to[p][k] = pv_to[p - 1][k];
    }
    pv_from[p][p] = move_from;
    pv_to[p][p] = move_to;
    best[0] = score[2];
    best[1] = score[0];
    best[2] = score[1];
    if (best[0] >= cutoff) {
      remembered_from[p] = move_from;
      remembered_to[p] = move_to;
      std::copy(best, best + 3, score);
      return true;
    }
    if (best[0] > floor) floor = best[0];
    return false;
  };

  if (position.move_count[x] == 0) {
    move_from = 0;
    move_to = MOVE_PASS;
    try_move();
    std::copy(best, best + 3, score);
    return;
  }
  move_to = remembered_to[p];
  if (position.board[move_to] == CELL_EMPTY) {
    move_from = remembered_from[p];
    const bool legal = move_from == 0 ? position.adjacent_count[x][move_to] != 0
                                      : position.board[move_from] == x + 1;
    if (legal && try_move()) return;
  }
  for (int to = 22; to <= 110; ++to) {
    if (position.board[to] != CELL_EMPTY) continue;
    if (position.adjacent_count[x][to] != 0 && !(remembered_from[p] == 0 && remembered_to[p] == to)) {
      move_from = 0;
      move_to = static_cast<Cell>(to);
      if (try_move()) return;
    }
    if (position.jump_count[x][to] == 0) continue;
    for (int d : {-22, -21, -20, -12, -9, -2, 22, 21, 20, 12, 9, 2}) {
      if (position.board[to + d] != x + 1) continue;
      if (remembered_from[p] == to + d && remembered_to[p] == to) continue;
      move_from = static_cast<Cell>(to + d);
      move_to = static_cast<Cell>(to);
      if (try_move()) return;
    }
  }
  move_from = pv_from[p][p];
  move_to = pv_to[p][p];
  remembered_from[p] = move_from;
  remembered_to[p] = move_to;
  std::copy(best, best + 3, score);
}

void ReferenceSearch::think(int level) {
  plies_left = -1;
  for (;;) {
    const int depth = ++plies_left;
    if (depth >= level) return;
    for (int k = 0; k < depth; ++k) {
      // The last line is indexed by plies left, so each move shifts up one index to stay the same
      // distance from the root: at depth 2 the previous root move pv[1][1] is remembered at ply 2.
      remembered_from[k + 1] = pv_from[depth - 1][k];
      remembered_to[k + 1] = pv_to[depth - 1][k];
    }
    remembered_from[0] = remembered_to[0] = 0;
    // From depth 1 on, presetting the root's line means that when no move beats zero, the node
    // still ends with the previous depth's root move in the registers.
    pv_from[depth][depth] = remembered_from[depth];
    pv_to[depth][depth] = remembered_to[depth];
    node(1, 65535, 65535);
    if (key_waiting()) return;
  }
}

}  // namespace quillmere::testing
