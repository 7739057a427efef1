#include "analysis.h"

#include "computer/computer_player.h"
#include "engine/position.h"
#include "move_text.h"

namespace quillmere {

Analysis analyse_position(int level) {
  reset_search_state();
  Analysis result{};
  if (position.move_count[position.side_to_move] == 0) return result;
  think(static_cast<std::int16_t>(level));
  result.has_move = true;
  result.move = move_text(move_from, move_to);
  result.score_mover = score_mover;
  result.score_next = score_next;
  result.score_prev = score_prev;
  const int row = level - 1;
  for (int column = row; column >= 0; --column) {
    if (column != row) result.principal_variation += ' ';
    result.principal_variation += move_text(pv_from[row][column], pv_to[row][column]);
  }
  result.nodes = search_nodes;
  return result;
}

}  // namespace quillmere
