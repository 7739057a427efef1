#include "computer/search.h"

#include <emmintrin.h>

#include <cstring>

#include "computer/search_moves.h"
#include "engine/position.h"
#include "platform/keyboard.h"

namespace quillmere {

Cell pv_from[MAX_PLIES][MAX_PLIES];
Cell pv_to[MAX_PLIES][MAX_PLIES];
Cell ply_best_from[MAX_PLIES];
Cell ply_best_to[MAX_PLIES];
std::uint64_t search_nodes;

namespace {

constexpr int DESTINATION_CHUNK = 16;

// Of the 16 cells from `first` on, the ones that can be a destination of the
// mover: empty, and touched by one of its pieces or at jump distance from
// one. Bit i stands for cell first + i; cells past I9 are off the board and
// never empty.
inline unsigned destination_candidates(const Position& pos, std::uint8_t mover, int first) {
  const auto load = [first](const std::uint8_t* row) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + first));
  };
  const __m128i zero = _mm_setzero_si128();
  const __m128i empty = _mm_cmpeq_epi8(load(pos.board), zero);
  const __m128i reached = _mm_or_si128(load(pos.adjacent_count[mover]), load(pos.jump_count[mover]));
  const __m128i unreached = _mm_cmpeq_epi8(reached, zero);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(unreached, empty)));
}

void search_tree(Value floor, Value cutoff, Value relay);

struct Node {
  std::int16_t ply;
  Value floor, cutoff, relay;
  Value best_mover = 0, best_next = 0, best_prev = 0;

  void return_best() const {
    score_mover = best_mover;
    score_next = best_next;
    score_prev = best_prev;
  }

  // Searches the move in the registers; true when it cuts the node off, the
  // score registers then holding the node's result.
  bool try_move() {
    if (ply == 0) {
      // The child lies beyond the horizon: scored here rather than called.
      search_moves::push_to_horizon();
      ++search_nodes;
      if (game_over()) score_finished_game();
      else evaluate_leaf();
      search_moves::pop_from_horizon();
    } else {
      search_moves::push();
      search_tree(negate(relay), negate(floor), cutoff);
      search_moves::pop();
    }
    // The child's registers are relative to the next player: its score_prev
    // is this node's mover. Of equal values the first move tried stays.
    if (score_prev <= best_mover) return false;
    if (ply > 0) {
      std::memcpy(pv_from[ply], pv_from[ply - 1], ply);
      std::memcpy(pv_to[ply], pv_to[ply - 1], ply);
    }
    pv_from[ply][ply] = move_from;
    pv_to[ply][ply] = move_to;
    best_mover = score_prev;
    best_next = score_mover;
    best_prev = score_next;
    if (best_mover >= cutoff) {
      ply_best_from[ply] = move_from;
      ply_best_to[ply] = move_to;
      return_best();
      return true;
    }
    if (best_mover > floor) floor = best_mover;
    return false;
  }
};

void search_tree(Value floor, Value cutoff, Value relay) {
  ++search_nodes;
  const Position& pos = position;
  if (game_over()) {
    score_finished_game();
    return;
  }
  const std::int16_t ply = plies_left;
  // Inside the tree the nodes at ply 0 score their children themselves;
  // this serves a search started beyond the horizon.
  if (ply < 0) {
    evaluate_leaf();
    return;
  }
  if (ply >= KEY_CHECK_PLIES && key_waiting()) return;

  const std::uint8_t mover = pos.side_to_move;
  const std::uint8_t piece = mover + 1;
  Node node{ply, floor, cutoff, relay};
  if (pos.move_count[mover] == 0) {
    move_from = NO_CELL;
    move_to = MOVE_PASS;
    node.try_move();
    node.return_best();
    return;
  }

  // Only moves that change the board are taken back from the saved copy; a
  // pass, above, needs none.
  if (ply == 0)
    search_moves::save_position<search_moves::JumpCounts::LEFT>(ply);
  else
    search_moves::save_position<search_moves::JumpCounts::KEPT>(ply);

  // Tested like the loop below tests its moves, so an illegal remembered
  // move is never tried and a legal one is not tried twice.
  const Cell remembered_from = ply_best_from[ply];
  const Cell remembered_to = ply_best_to[ply];
  move_to = remembered_to;
  if (pos.board[remembered_to] == CELL_EMPTY) {
    move_from = remembered_from;
    const bool legal = remembered_from == NO_CELL ? pos.adjacent_count[mover][remembered_to] != 0
                                                  : pos.board[remembered_from] == piece;
    if (legal && node.try_move()) return;
  }

  const std::uint8_t* adjacent = pos.adjacent_count[mover];
  const std::uint8_t* jumps = pos.jump_count[mover];
  for (int first = FIRST_CELL; first <= LAST_CELL; first += DESTINATION_CHUNK) {
    // Every move tried is taken back before the next, so the chunk's
    // candidates stay what they were when it was read.
    for (unsigned candidates = destination_candidates(pos, mover, first); candidates != 0;
         candidates &= candidates - 1) {
      const Cell to = static_cast<Cell>(first + __builtin_ctz(candidates));
      if (adjacent[to] != 0 && !(remembered_from == NO_CELL && remembered_to == to)) {
        move_from = NO_CELL;
        move_to = to;
        if (node.try_move()) return;
      }
      // The jump count says how many sources there are to find.
      for (int offset = 0, sources = jumps[to]; sources != 0; ++offset) {
        const Cell from = static_cast<Cell>(to + JUMP_OFFSETS[offset]);
        if (pos.board[from] != piece) continue;
        --sources;
        if (remembered_from == from && remembered_to == to) continue;
        move_from = from;
        move_to = to;
        if (node.try_move()) return;
      }
    }
  }

  move_from = pv_from[ply][ply];
  move_to = pv_to[ply][ply];
  ply_best_from[ply] = move_from;
  ply_best_to[ply] = move_to;
  node.return_best();
}

}  // namespace

void search_node(Value floor, Value cutoff, Value relay) {
  prepare_search_moves();
  search_tree(floor, cutoff, relay);
}

}  // namespace quillmere
