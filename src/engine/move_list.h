// The moves of the side to move as a list, for whoever chooses among them
// or looks one up rather than searching them in place: the match's random
// openings, the check of a move sent by a joined program, and perft, which
// so certifies the list against counts found independently.
#pragma once

#include "engine/moves.h"

namespace quillmere {

// move_count is a byte, and no side ever has more moves (253 at most on
// this board: 61 clones and 192 jumps).
inline constexpr int MAX_POSITION_MOVES = 255;

struct MoveList {
  int length;
  Move moves[MAX_POSITION_MOVES];
};

// The side to move's legal moves, read from the counters in the order the
// search tries them: destinations upwards, at each the clone before the
// jumps in the jump table's order. A side without a move has the pass
// alone.
void list_moves(MoveList& list);

}  // namespace quillmere
