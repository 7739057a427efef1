/*
 * Lists the side to move's moves in one pass over the cells, where the counters decide whether an
 * empty cell is a clone destination and whether any jump sources need to be tested.
 */
#include "engine/move_list.h"

#include "engine/position.h"

namespace quillmere {

void list_moves(MoveList& list) {
  const Position& pos = position;
  const std::uint8_t mover = pos.side_to_move;
  list.length = 0;
  if (pos.move_count[mover] == 0) {
    list.moves[list.length++] = {NO_CELL, MOVE_PASS};
    return;
  }
  for (int to = FIRST_CELL; to <= LAST_CELL; ++to) {
    if (pos.board[to] != CELL_EMPTY) continue;
    const Cell destination = static_cast<Cell>(to);
    if (pos.adjacent_count[mover][to] != 0) list.moves[list.length++] = {NO_CELL, destination};
    if (pos.jump_count[mover][to] == 0) continue;
    // A jump source is a jump cell holding the mover's own piece, since board content is the owner
    // plus one.
    for (int offset : JUMP_OFFSETS)
      if (pos.board[to + offset] == mover + 1)
        list.moves[list.length++] = {static_cast<Cell>(to + offset), destination};
  }
}

}  // namespace quillmere
