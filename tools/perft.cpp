#include "perft.h"

#include "engine/moves.h"
#include "engine/position.h"

namespace quillmere {

namespace {

// Plays the move in the registers, counts below it and takes it back. The
// registers and masks are kept locally: the deeper plies overwrite them.
std::uint64_t count_after_move(int depth) {
  const Cell from = move_from, to = move_to;
  make_move();
  const std::uint8_t mask_next = capture_mask_next, mask_prev = capture_mask_prev;
  const std::uint64_t count = perft(depth - 1);
  move_from = from;
  move_to = to;
  capture_mask_next = mask_next;
  capture_mask_prev = mask_prev;
  unmake_move();
  return count;
}

}  // namespace

std::uint64_t perft(int depth) {
  if (depth == 0) return 1;
  if (game_over()) return 0;
  const std::uint8_t mover = position.side_to_move;
  if (position.move_count[mover] == 0) {
    move_from = NO_CELL;
    move_to = MOVE_PASS;
    return count_after_move(depth);
  }
  if (depth == 1) return position.move_count[mover];

  std::uint64_t total = 0;
  for (int to = FIRST_CELL; to <= LAST_CELL; ++to) {
    if (position.board[to] != CELL_EMPTY) continue;
    if (position.adjacent_count[mover][to] != 0) {
      move_from = NO_CELL;
      move_to = static_cast<Cell>(to);
      total += count_after_move(depth);
    }
    if (position.jump_count[mover][to] == 0) continue;
    for (int offset : JUMP_OFFSETS) {
      const int from = to + offset;
      if (position.board[from] != mover + 1) continue;
      move_from = static_cast<Cell>(from);
      move_to = static_cast<Cell>(to);
      total += count_after_move(depth);
    }
  }
  return total;
}

}  // namespace quillmere
