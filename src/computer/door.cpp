#include "computer/door.h"

#include "computer/computer_player.h"
#include "computer/strong/strong_player.h"
#include "engine/moves.h"
#include "engine/position.h"

namespace quillmere {

namespace {

constexpr double MS_PER_S = 1000;

// The kind that searched last, and the classic search's node count when it
// began: its counter runs on over the whole run.
PlayerKind searching = PlayerKind::CLASSIC;
std::uint64_t classic_nodes_before;
// The strong player's tables (some megabytes) are cleared when it next
// searches, so that a fresh start costs the classic search nothing.
bool strong_tables_stale;

StrongMethod method_of(PlayerKind kind) {
  if (kind == PlayerKind::PARANOID) return StrongMethod::PARANOID;
  if (kind == PlayerKind::BEST_REPLY) return StrongMethod::BEST_REPLY;
  return STRONG_METHOD;
}

StrongBudget budget_of(const ComputerPlayer& player) {
  const auto unit =
      player.limit == PlayerLimit::NODES ? StrongBudget::Unit::NODES : StrongBudget::Unit::MILLISECONDS;
  return {unit, player.amount};
}

void search(const ComputerPlayer& player, const ThinkingWatch& watch) {
  searching = player.kind;
  if (player.kind == PlayerKind::CLASSIC) {
    classic_nodes_before = search_nodes;
    think(static_cast<std::int16_t>(player.amount), watch.depth_reached);
  } else {
    if (strong_tables_stale) reset_strong_state();
    strong_tables_stale = false;
    strong_think(budget_of(player), method_of(player.kind), watch.depth_reached);
  }
}

}  // namespace

MoveChoice choose_move(const ComputerPlayer& player, const ThinkingWatch& watch) {
  if (position.move_count[position.side_to_move] == 0) {
    move_from = NO_CELL;
    move_to = MOVE_PASS;
    return {move_from, move_to, false, 0, 0};
  }
  if (watch.search_begins) watch.search_begins();
  search(player, watch);
  if (watch.search_ends) watch.search_ends();
  const ThinkingProgress done = thinking_progress();
  return {move_from, move_to, true, done.depth, done.nodes};
}

ThinkingProgress thinking_progress() {
  if (searching == PlayerKind::CLASSIC) return {deepest_finished_depth, search_nodes - classic_nodes_before};
  const StrongResult strong = strong_progress();
  return {strong.depth, strong.nodes};
}

double nodes_per_second(const ThinkingProgress& progress, std::uint64_t elapsed_ms) {
  return static_cast<double>(progress.nodes) * MS_PER_S / static_cast<double>(elapsed_ms);
}

void start_fresh() {
  reset_search_state();
  strong_tables_stale = true;
  classic_nodes_before = 0;
}

void install_budget_clock(MicrosecondClock clock) { install_strong_clock(clock); }

}  // namespace quillmere
