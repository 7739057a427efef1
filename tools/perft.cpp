/*
 * Counts move paths recursively. Each listed move is made, the remaining depth is counted, and the
 * move is unmade, so the position is unchanged afterwards.
 */
#include "perft.h"

#include "engine/move_list.h"
#include "engine/moves.h"
#include "engine/position.h"

namespace quillmere {

std::uint64_t perft(int depth) {
  if (depth == 0) return 1;
  if (game_over()) return 0;
  const std::uint8_t moves = position.move_count[position.side_to_move];
  // At depth 1 the stored move count is enough, without listing the moves.
  if (depth == 1) return moves != 0 ? moves : 1;  // the pass

  MoveList list;
  list_moves(list);
  std::uint64_t total = 0;
  for (int i = 0; i < list.length; ++i) {
    const PlayedMove played = make_played_move(list.moves[i].from, list.moves[i].to);
    total += perft(depth - 1);
    unmake_played_move(played);
  }
  return total;
}

}  // namespace quillmere
