#include <cstring>

#include "computer/computer_player.h"
#include "platform/keyboard.h"

namespace quillmere {

namespace {

// The previous iteration's principal variation becomes the remembered moves,
// each kept at its distance from the root: the new root sits one ply higher.
// The new deepest ply has nothing to remember ((0, 0) is never tried), and
// the root's row starts with the move the previous iteration chose.
void seed_remembered_moves(int depth_index) {
  if (depth_index > 0) {
    std::memcpy(&ply_best_from[1], pv_from[depth_index - 1], depth_index);
    std::memcpy(&ply_best_to[1], pv_to[depth_index - 1], depth_index);
  }
  ply_best_from[0] = NO_CELL;
  ply_best_to[0] = NO_CELL;
  pv_from[depth_index][depth_index] = ply_best_from[depth_index];
  pv_to[depth_index][depth_index] = ply_best_to[depth_index];
}

}  // namespace

std::int16_t deepest_finished_depth;

void think(std::int16_t level, void (*on_iteration)(int depth)) {
  plies_left = -1;
  deepest_finished_depth = 0;
  if (show_thinking) start_thinking_line();
  for (;;) {
    const std::int16_t depth_index = ++plies_left;
    if (depth_index >= level) return;
    if (show_thinking) show_thinking_depth(depth_index + 1);
    seed_remembered_moves(depth_index);
    search_node(ROOT_FLOOR, ROOT_CUTOFF, ROOT_RELAY);
    deepest_finished_depth = static_cast<std::int16_t>(depth_index + 1);
    if (show_thinking) show_thinking_move(move_from, move_to);
    if (on_iteration) on_iteration(deepest_finished_depth);
    if (key_waiting()) return;
  }
}

void reset_search_state() {
  std::memset(pv_from, 0, sizeof pv_from);
  std::memset(pv_to, 0, sizeof pv_to);
  std::memset(ply_best_from, 0, sizeof ply_best_from);
  std::memset(ply_best_to, 0, sizeof ply_best_to);
  score_mover = score_next = score_prev = 0;
  search_nodes = 0;
}

}  // namespace quillmere
