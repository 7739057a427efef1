/*
 * Checks the search against the rules engine: each function recomputes, from the engine's global
 * position, what the search produced, and adds one to search_check_failures on any mismatch.
 */
#include "computer/search_check.h"

namespace quillmere {

bool search_cross_check;
std::uint64_t search_check_failures;

namespace search_check {

void compare_position(const search_board::SearchPosition& child) {
  const search_board::SearchPosition engine = search_board::from_engine(position);
  bool same = engine.empty == child.empty && engine.side_to_move == child.side_to_move;
  for (int p = 0; p < PLAYERS; ++p)
    same = same && engine.pieces[p] == child.pieces[p] && engine.jump_moves[p] == child.jump_moves[p] &&
           engine.move_count[p] == child.move_count[p] && engine.piece_count[p] == child.piece_count[p];
  // A failed comparison adds exactly one, however many fields differ.
  search_check_failures += !same;
}

void compare_scores() {
  // The engine's evaluation below overwrites the score registers, so the search's scores are kept,
  // compared and then put back unchanged.
  const Value mover = score_mover, next = score_next, prev = score_prev;
  if (game_over()) score_finished_game();
  else evaluate_leaf();
  search_check_failures += score_mover != mover || score_next != next || score_prev != prev;
  score_mover = mover;
  score_next = next;
  score_prev = prev;
}

}  // namespace search_check
}  // namespace quillmere
