/*
 * Plays and takes back the move in the global registers on the global position. make_move records
 * captures as bit masks over the destination's six neighbours, and unmake_move reverses them from
 * the same registers and masks. make_played_move and unmake_played_move load the registers for
 * callers that keep a move. search_push and search_pop save and restore the registers in
 * search_stack at plies_left, so each pop undoes the latest push.
 */
#include "engine/moves.h"

#include "engine/position.h"

namespace quillmere {

Cell move_from;
Cell move_to;
std::uint8_t capture_mask_next;
std::uint8_t capture_mask_prev;
std::int16_t plies_left;
SearchStack search_stack;

void make_move() {
  Position& pos = position;
  const std::uint8_t mover = pos.side_to_move;
  const std::uint8_t next = next_player(mover);
  const std::uint8_t prev = previous_player(mover);
  capture_mask_next = 0;
  capture_mask_prev = 0;

  if (move_to != MOVE_PASS) {
    if (move_from != NO_CELL) remove_piece(mover, move_from);  // the source empties first
    place_piece(mover, move_to);
    // Only the destination's own neighbours are tested, once each.
    for (int k = 0; k < 6; ++k) {
      const Cell n = move_to + NEIGHBOUR_OFFSETS[k];
      if (pos.board[n] == next + 1) {
        convert_piece(next, mover, n);
        capture_mask_next |= 1 << k;
      } else if (pos.board[n] == prev + 1) {
        convert_piece(prev, mover, n);
        capture_mask_prev |= 1 << k;
      }
    }
  }
  pos.side_to_move = next;
}

void unmake_move() {
  Position& pos = position;
  // make_move advanced side_to_move, so the mover is the player before it; the turn is handed back
  // even for a pass.
  const std::uint8_t mover = previous_player(pos.side_to_move);
  pos.side_to_move = mover;
  if (move_to == MOVE_PASS) return;

  // Every counter depends on the board alone, so the pieces can be put back
  // in another order than make_move changed them.
  if (move_from != NO_CELL) place_piece(mover, move_from);
  remove_piece(mover, move_to);
  // Each neighbour whose bit is set is handed back to the player it was taken from, and the order
  // does not matter because the counters depend on the board alone.
  for (int k = 0; k < 6; ++k)
    if (capture_mask_next & (1 << k))
      convert_piece(mover, next_player(mover), move_to + NEIGHBOUR_OFFSETS[k]);
  for (int k = 0; k < 6; ++k)
    if (capture_mask_prev & (1 << k))
      convert_piece(mover, previous_player(mover), move_to + NEIGHBOUR_OFFSETS[k]);
}

PlayedMove make_played_move(Cell from, Cell to) {
  move_from = from;
  move_to = to;
  make_move();
  return {from, to, capture_mask_next, capture_mask_prev};
}

void unmake_played_move(const PlayedMove& move) {
  move_from = move.from;
  move_to = move.to;
  capture_mask_next = move.mask_next;
  capture_mask_prev = move.mask_prev;
  unmake_move();
}

void search_push() {
  make_move();
  // The save comes after make_move, so the masks stored are the ones this move just computed.
  search_stack.from[plies_left] = move_from;
  search_stack.to[plies_left] = move_to;
  search_stack.mask_next[plies_left] = capture_mask_next;
  search_stack.mask_prev[plies_left] = capture_mask_prev;
  --plies_left;
}

void search_pop() {
  // The increment comes first, mirroring search_push's decrement, so this reads back the entry
  // written by the matching push.
  ++plies_left;
  move_from = search_stack.from[plies_left];
  move_to = search_stack.to[plies_left];
  capture_mask_next = search_stack.mask_next[plies_left];
  capture_mask_prev = search_stack.mask_prev[plies_left];
  unmake_move();
}

}  // namespace quillmere
