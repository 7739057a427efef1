#include "computer/search.h"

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

void search_tree(Value floor, Value cutoff, Value relay);

struct Node {
  std::int16_t ply;
  std::uint8_t mover;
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
    search_moves::push();
    if (ply == 0) {
      // The child lies beyond the horizon: scored here rather than called.
      ++search_nodes;
      if (game_over()) score_finished_game();
      else evaluate_leaf();
    } else {
      search_tree(negate(relay), negate(floor), cutoff);
    }
    search_moves::pop();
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
  if (ply < 0) {
    evaluate_leaf();
    return;
  }
  if (ply >= KEY_CHECK_PLIES && key_waiting()) return;

  const std::uint8_t mover = pos.side_to_move;
  const std::uint8_t piece = mover + 1;
  Node node{ply, mover, floor, cutoff, relay};

  if (pos.move_count[mover] == 0) {
    move_from = NO_CELL;
    move_to = MOVE_PASS;
    node.try_move();
    node.return_best();
    return;
  }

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

  for (int to = FIRST_CELL; to <= LAST_CELL; ++to) {
    if (pos.board[to] != CELL_EMPTY) continue;
    if (pos.adjacent_count[mover][to] != 0 && !(remembered_from == NO_CELL && remembered_to == to)) {
      move_from = NO_CELL;
      move_to = static_cast<Cell>(to);
      if (node.try_move()) return;
    }
    if (pos.jump_count[mover][to] == 0) continue;
    for (int offset : JUMP_OFFSETS) {
      const int from = to + offset;
      if (pos.board[from] != piece || (remembered_from == from && remembered_to == to)) continue;
      move_from = static_cast<Cell>(from);
      move_to = static_cast<Cell>(to);
      if (node.try_move()) return;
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
