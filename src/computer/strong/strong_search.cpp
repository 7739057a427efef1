#include <algorithm>
#include <cstring>
#include <limits>

#include "computer/strong/bit_position.h"
#include "computer/strong/strong_player.h"
#include "computer/thinking_display.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace quillmere {

using namespace strong;

namespace {

constexpr int INFINITE_VALUE = 1'000'000;
// A finished game outweighs every material balance (at most 61 pieces times
// the weights below); a whole place is worth two of these steps.
constexpr int PLACE_VALUE = 100'000;
constexpr int LEADER_WEIGHT = 3;  // against the strongest opponent
constexpr int TRAILER_WEIGHT = 1;  // against the weaker one

constexpr int MAX_PLY = 64;
constexpr int MAX_DEPTH = 48;
// Nodes between two looks at the clock and the keyboard: a look costs a
// system call on a real terminal, a thousand nodes well under a millisecond.
constexpr std::uint64_t LOOK_INTERVAL = 1024;
// An iteration that starts after this share of the budget would rarely
// finish, so it is not started (in per cent).
constexpr std::int64_t LAST_START_PERCENT = 45;
// The thinking line holds the entries of this many iterations.
constexpr int SHOWN_DEPTHS = 16;

constexpr int TABLE_BITS = 19;
constexpr std::uint64_t TABLE_MASK = (std::uint64_t{1} << TABLE_BITS) - 1;
enum Bound : std::uint8_t { NO_ENTRY, EXACT, LOWER, UPPER };

struct TableEntry {
  std::uint64_t key;
  std::int32_t value;
  BitMove move;
  std::int8_t depth;
  Bound bound;
};

// Ordering of the moves of a node: the remembered move first, then by the
// pieces a move gains, ties broken by how often the move cut off before.
constexpr int REMEMBERED_SCORE = 1 << 30;
constexpr int GAIN_SCORE = 1 << 20;
constexpr int CLONE_COLUMN = CELLS;  // history column of a clone move

TableEntry table[TABLE_MASK + 1];
BitPosition stack[MAX_PLY + 1];
BitMove move_lists[MAX_PLY][NODE_MOVES];
int move_scores[MAX_PLY][NODE_MOVES];
int history[PLAYERS][CELLS + 1][CELLS];

struct Search {
  int root;
  StrongMethod method;
  std::uint64_t nodes;
  std::uint64_t node_limit;  // the most a node budget allows, else no limit
  bool timed;
  std::int64_t deadline;
  int depth;  // of the last iteration that finished
  bool stopped;
  bool stopped_by_key;
  BitMove root_best;
} search;

MicrosecondClock budget_clock = steady_microseconds;

int next_of(int p) { return p == 2 ? 0 : p + 1; }
int previous_of(int p) { return p == 0 ? 2 : p - 1; }
bool same_move(BitMove a, BitMove b) {
  return a.from == b.from && a.to == b.to && a.mover == b.mover;
}

void look_at_clock_and_keyboard() {
  if (key_waiting()) {
    search.stopped = search.stopped_by_key = true;
  } else if (search.timed && budget_clock() >= search.deadline) {
    search.stopped = true;
  }
}

// Material: a piece with no open neighbour cannot be captured and counts
// twice.
int material(const BitPosition& pos, int player, NumberSet exposed) {
  return count_bits(pos.pieces[player]) + count_bits(pos.pieces[player] & ~exposed);
}

// Material from the root player's side: the lead over the strongest
// opponent counts most, since only the first place earns a full point.
int evaluate_material(const BitPosition& pos) {
  NumberSet exposed = 0;
  for (NumberSet b = pos.open; b; b &= b - 1) exposed |= bit_tables.neighbours[lowest_number(b)];
  const int own = material(pos, search.root, exposed);
  const int a = material(pos, next_of(search.root), exposed);
  const int b = material(pos, previous_of(search.root), exposed);
  return LEADER_WEIGHT * (own - std::max(a, b)) + TRAILER_WEIGHT * (own - std::min(a, b));
}

// A finished game: the root player's place in steps of half a place (a
// shared place is the mean of the places it spans), 0 for second place.
int score_finished(const BitPosition& pos) {
  const int own = count_bits(pos.pieces[search.root]);
  int half_places = 0;
  for (int q : {next_of(search.root), previous_of(search.root)}) {
    const int other = count_bits(pos.pieces[q]);
    half_places += own > other ? 2 : own == other ? 1 : 0;
  }
  return (half_places - 2) * PLACE_VALUE + own;
}

// The side that moves below a node, and the players whose moves it tries.
struct NodeTurn {
  int movers[2];
  int mover_count;
  int child_side;
};

NodeTurn turn_at(const BitPosition& pos) {
  const int root = search.root;
  if (search.method == StrongMethod::BEST_REPLY) {
    // The side stands for the root player or for both opponents together.
    if (pos.side == root) return {{root, root}, 1, next_of(root)};
    return {{next_of(root), previous_of(root)}, 2, root};
  }
  return {{pos.side, pos.side}, 1, next_of(pos.side)};
}

// Scores the moves for their order; below the root, drops the jumps that
// capture nothing (they give up a cell for nothing, and they are most of
// the moves) when `prune` is set. Returns the number kept.
int score_moves(int ply, int count, const BitMove& remembered, bool prune) {
  const BitPosition& pos = stack[ply];
  const NumberSet all = pos.pieces[0] | pos.pieces[1] | pos.pieces[2];
  int kept = 0;
  for (int j = 0; j < count; ++j) {
    const BitMove m = move_lists[ply][j];
    const int captures = count_bits(bit_tables.neighbours[m.to] & all & ~pos.pieces[m.mover]);
    if (prune && m.from != CLONE && captures == 0 && !same_move(m, remembered)) continue;
    move_lists[ply][kept] = m;
    const int i = kept++;
    if (same_move(m, remembered)) {
      move_scores[ply][i] = REMEMBERED_SCORE;
      continue;
    }
    const int gain = 2 * captures + (m.from == CLONE ? 1 : 0);
    const int column = m.from == CLONE ? CLONE_COLUMN : m.from;
    move_scores[ply][i] = gain * GAIN_SCORE + history[m.mover][column][m.to];
  }
  return kept;
}

// Moves the best-scored of the moves from i on to place i.
BitMove pick_move(int ply, int i, int count) {
  int best = i;
  for (int j = i + 1; j < count; ++j)
    if (move_scores[ply][j] > move_scores[ply][best]) best = j;
  std::swap(move_lists[ply][i], move_lists[ply][best]);
  std::swap(move_scores[ply][i], move_scores[ply][best]);
  return move_lists[ply][i];
}

void reward(BitMove m, int depth) {
  int& count = history[m.mover][m.from == CLONE ? CLONE_COLUMN : m.from][m.to];
  count = std::min(count + depth * depth, GAIN_SCORE - 1);
}

// Alpha-beta from the root player's side: it maximises, the opponents
// minimise (paranoid), or the best-reply layer between two of its moves does.
int alpha_beta(int ply, int depth, int alpha, int beta) {
  if (++search.nodes % LOOK_INTERVAL == 0) look_at_clock_and_keyboard();
  if (search.nodes >= search.node_limit) search.stopped = true;
  if (search.stopped) return 0;
  const BitPosition& pos = stack[ply];
  if (depth <= 0 || ply >= MAX_PLY) return pos.open ? evaluate_material(pos) : score_finished(pos);

  TableEntry& entry = table[pos.key & TABLE_MASK];
  BitMove remembered{CLONE, 0xFF, 0xFF};
  if (entry.bound != NO_ENTRY && entry.key == pos.key) {
    remembered = entry.move;
    if (entry.depth >= depth && ply > 0) {
      if (entry.bound == EXACT) return entry.value;
      if (entry.bound == LOWER && entry.value >= beta) return entry.value;
      if (entry.bound == UPPER && entry.value <= alpha) return entry.value;
    }
  }
  if (ply == 0) remembered = search.root_best;

  const NodeTurn turn = turn_at(pos);
  int count = 0;
  for (int k = 0; k < turn.mover_count; ++k)
    count = generate_moves(pos, turn.movers[k], move_lists[ply], count);
  if (count == 0) {
    if (no_one_can_move(pos)) return score_finished(pos);
    play_pass(pos, turn.child_side, stack[ply + 1]);
    return alpha_beta(ply + 1, depth, alpha, beta);
  }

  const bool maximising = pos.side == search.root;
  const int original_alpha = alpha, original_beta = beta;
  int best = maximising ? -INFINITE_VALUE : INFINITE_VALUE;
  BitMove best_move = move_lists[ply][0];
  // Nothing is written over while nothing is kept, so the whole list is
  // still there when only quiet jumps were left.
  const int all_moves = count;
  count = score_moves(ply, count, remembered, ply > 0);
  if (count == 0) count = score_moves(ply, all_moves, remembered, false);
  for (int i = 0; i < count; ++i) {
    const BitMove m = pick_move(ply, i, count);
    play_move(pos, m, turn.child_side, stack[ply + 1]);
    const int value = alpha_beta(ply + 1, depth - 1, alpha, beta);
    if (search.stopped) return 0;
    if (maximising ? value > best : value < best) {
      best = value;
      best_move = m;
      if (ply == 0) search.root_best = m;
    }
    if (maximising) alpha = std::max(alpha, value);
    else beta = std::min(beta, value);
    if (alpha >= beta) {
      reward(m, depth);
      break;
    }
  }
  entry.key = pos.key;
  entry.value = best;
  entry.move = best_move;
  entry.depth = static_cast<std::int8_t>(depth);
  entry.bound = best <= original_alpha ? UPPER : best >= original_beta ? LOWER : EXACT;
  return best;
}

// The keys of one search's tree: a value holds for one root player and one
// method only.
std::uint64_t search_key(int root, StrongMethod method) {
  return bit_tables.piece_key[root][0] * (static_cast<std::uint64_t>(method) + 3);
}

void age_history() {
  for (auto& player : history)
    for (auto& row : player)
      for (int& count : row) count /= 2;
}

}  // namespace

void install_strong_clock(MicrosecondClock installed) { budget_clock = installed; }

void reset_strong_state() {
  std::memset(table, 0, sizeof table);
  std::memset(history, 0, sizeof history);
}

StrongResult strong_progress() { return {search.depth, search.nodes, search.stopped_by_key}; }

StrongResult strong_think(StrongBudget budget, StrongMethod method, IterationHook on_iteration) {
  search = {};
  search.root = position.side_to_move;
  search.method = method;
  search.timed = budget.unit == StrongBudget::Unit::MILLISECONDS;
  search.node_limit = search.timed ? std::numeric_limits<std::uint64_t>::max() : budget.amount;
  // A node budget never looks at the clock.
  const std::int64_t start = search.timed ? budget_clock() : 0;
  const std::int64_t budget_us = search.timed ? static_cast<std::int64_t>(budget.amount) * 1000 : 0;
  search.deadline = start + budget_us;
  stack[0] = bit_position_from_engine();
  stack[0].key ^= search_key(search.root, method);
  age_history();
  const int root_moves = generate_moves(stack[0], search.root, move_lists[0], 0);
  search.root_best = move_lists[0][0];

  if (show_thinking) start_thinking_line();
  for (int depth = 1; depth <= MAX_DEPTH; ++depth) {
    const int value = alpha_beta(0, depth, -INFINITE_VALUE, INFINITE_VALUE);
    if (search.stopped) break;
    search.depth = depth;
    const BitMove best = search.root_best;
    if (show_thinking && depth <= SHOWN_DEPTHS) {
      show_thinking_depth(depth);
      show_thinking_move(best.from == CLONE ? NO_CELL : bit_tables.cell_of[best.from],
                         bit_tables.cell_of[best.to]);
    }
    if (on_iteration) on_iteration(depth);
    // A won game needs no deeper look, nor a position that leaves no choice.
    // (A loss is not final: it assumes the worst of both opponents.)
    if (value >= PLACE_VALUE || root_moves == 1) break;
    // A node budget is spent to its last node; a time budget is not begun
    // on anew when little of it is left.
    if (search.timed && (budget_clock() - start) * 100 > budget_us * LAST_START_PERCENT) break;
  }
  const BitMove best = search.root_best;
  move_from = best.from == CLONE ? NO_CELL : bit_tables.cell_of[best.from];
  move_to = bit_tables.cell_of[best.to];
  return strong_progress();
}

}  // namespace quillmere
