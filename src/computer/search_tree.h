// The recursive search over the search's own position (search_board): each
// node enumerates its moves in place, in the order the counters of the rules
// engine give them (the remembered move, then destinations upwards, at each
// the clone move before the jumps in the jump table's order), makes each
// child from a copy, and scores the children beyond the horizon without
// making them a node of their own.
//
// CHECKED plays every move on the engine's position as well and compares
// each child and each horizon score with it (search_check); it exists for
// the tests and costs nothing in the other instantiations.
#pragma once

#include <cstdint>
#include <cstring>

#include "computer/search.h"
#include "computer/search_board.h"
#include "computer/search_check.h"
#include "computer/thinking_display.h"
#include "engine/moves.h"
#include "platform/keyboard.h"

namespace quillmere::search_board {

// The jump sources of a destination, read from its set of sources shifted
// so that the destination sits at bit SOURCE_CENTRE: source cell to + d is
// then bit SOURCE_CENTRE + d of one machine word. The jump table lists the
// six sources before the destination upwards and then the six after it
// downwards, so the word is read from both ends towards the middle.
inline constexpr int SOURCE_CENTRE = -JUMP_OFFSETS[0];
constexpr bool sources_read_from_both_ends() {
  constexpr std::size_t HALF = JUMP_OFFSETS.size() / 2;
  for (std::size_t k = 0; k < JUMP_OFFSETS.size(); ++k) {
    if ((k < HALF) != (JUMP_OFFSETS[k] < 0)) return false;
    if (k != 0 && k != HALF && (k < HALF) != (JUMP_OFFSETS[k] > JUMP_OFFSETS[k - 1])) return false;
  }
  return true;
}
static_assert(sources_read_from_both_ends());
inline constexpr std::uint64_t SOURCES_BEFORE = (std::uint64_t{1} << SOURCE_CENTRE) - 1;

template <class Cells, bool CHECKED>
void search_tree(const SearchPosition& s, std::int16_t ply, Value floor, Value cutoff, Value relay);

// Whether a node's remembered move may be tried, tested as the loop over
// its moves tests them, so that an illegal one is never tried and a legal
// one is not tried twice. A remembered pass or an empty entry never is:
// those cells are never empty.
QUILLMERE_INLINE bool remembered_is_legal(const SearchPosition& s, Bits own, Cell from, Cell to) {
  if ((s.empty & CELL_BIT[to]) == 0) return false;
  return from == NO_CELL ? (NEIGHBOURS[to - FIRST_CELL] & own) != 0 : (own & CELL_BIT[from]) != 0;
}

// The jump sources of the destination at bit index `at` as one machine
// word, source cell to + d at bit SOURCE_CENTRE + d.
QUILLMERE_INLINE std::uint64_t jump_source_word(Bits sources, int at) {
  const int shift = at - SOURCE_CENTRE;
  return static_cast<std::uint64_t>(shift >= 0 ? sources >> shift : sources << -shift);
}

// A node at `ply` chooses (from, to): its row of the principal-variation
// table becomes the move and, above the frontier, the continuation that the
// child's row holds.
template <bool FRONTIER>
QUILLMERE_INLINE void enter_principal_move(std::int16_t ply, Cell from, Cell to) {
  if (!FRONTIER) {
    std::memcpy(pv_from[ply], pv_from[ply - 1], ply);
    std::memcpy(pv_to[ply], pv_to[ply - 1], ply);
  }
  pv_from[ply][ply] = from;
  pv_to[ply][ply] = to;
}

// Makes the child of the move (from, to) (its arrival computed for its
// destination) and scores or searches it, with the bounds the node hands
// down. A child beyond the horizon leaves its standings, from which only
// the score that decides whether it is better is worked out at once (true);
// every other child leaves its scores in the registers (false).
template <class Cells, bool CHECKED, bool FRONTIER>
QUILLMERE_INLINE bool search_child(const SearchPosition& s, const NodeSets<Cells>& sets,
                                   const Arrival<Cells>& arrival, Cell from, Cell to, std::int16_t ply,
                                   Value floor, Value cutoff, Value relay, Standings& standings) {
  [[maybe_unused]] const PlayedMove played = CHECKED ? make_played_move(from, to) : PlayedMove{};
  SearchPosition child;
  if (to == MOVE_PASS) store_pass(s, child);
  const Moved<Cells> moved = to == MOVE_PASS ? Moved<Cells>{} : apply_move(sets, arrival, from);
  bool by_standings = false;
  if constexpr (FRONTIER) {
    ++search_nodes;
    if (to == MOVE_PASS) evaluate<Cells>(child);
    else by_standings = moved_standings(moved, standings);
    if constexpr (CHECKED) {
      if (by_standings) score_standings(standings);
      if (to != MOVE_PASS) store(s, moved, child);
      search_check::compare_position(child);
      search_check::compare_scores();
    }
  } else {
    if (to != MOVE_PASS) store(s, moved, child);
    if constexpr (CHECKED) search_check::compare_position(child);
    search_tree<Cells, CHECKED>(child, static_cast<std::int16_t>(ply - 1), negate(relay), negate(floor), cutoff);
  }
  if constexpr (CHECKED) unmake_played_move(played);
  return by_standings;
}

// A node; FRONTIER when its children lie beyond the horizon (ply 0), which
// it scores itself. At the frontier the ply is a constant, so the tables
// indexed by it are addressed without arithmetic.
template <class Cells, bool CHECKED, bool FRONTIER>
void search_children(const SearchPosition& s, std::int16_t node_ply, Value floor, Value cutoff, Value relay) {
  const std::int16_t ply = FRONTIER ? 0 : node_ply;
  Value best_mover = 0, best_next = 0, best_prev = 0;
  const auto return_best = [&] {
    score_mover = best_mover;
    score_next = best_next;
    score_prev = best_prev;
  };
  const NodeSets<Cells> sets = node_sets_of<Cells>(s);
  // Searches one move; true when it cuts the node off, the score registers
  // then holding the node's result. Of equal values the first move tried
  // stays.
  const auto try_move = [&](Cell from, Cell to, const Arrival<Cells>& arrival) __attribute__((always_inline)) {
    Standings standings{};
    const bool by_standings =
        search_child<Cells, CHECKED, FRONTIER>(s, sets, arrival, from, to, ply, floor, cutoff, relay, standings);
    // The child's scores are relative to the next player: its score_prev is
    // this node's mover.
    const Value child_prev =
        by_standings ? standing_value(standings.prev, standings.mover, standings.next) : score_prev;
    if (child_prev <= best_mover) return false;
    enter_principal_move<FRONTIER>(ply, from, to);
    best_mover = child_prev;
    best_next = by_standings ? standing_value(standings.mover, standings.next, standings.prev) : score_mover;
    best_prev = by_standings ? standing_value(standings.next, standings.prev, standings.mover) : score_next;
    if (best_mover >= cutoff) {
      ply_best_from[ply] = move_from = from;
      ply_best_to[ply] = move_to = to;
      return_best();
      return true;
    }
    if (best_mover > floor) floor = best_mover;
    return false;
  };

  if (s.move_count[MOVER] == 0) {
    if (!try_move(NO_CELL, MOVE_PASS, Arrival<Cells>{})) {
      move_from = NO_CELL;
      move_to = MOVE_PASS;
      return_best();
    }
    return;
  }

  const Bits own = s.pieces[MOVER];
  const Cell remembered_from = ply_best_from[ply];
  const Cell remembered_to = ply_best_to[ply];
  if (remembered_is_legal(s, own, remembered_from, remembered_to) &&
      try_move(remembered_from, remembered_to, arrival_at(s, sets, remembered_to)))
    return;

  // Every empty cell within two steps of a piece of the mover, upwards.
  for (Bits candidates = (sets.empty & dilate(sets.own_reach.once)).bits(); candidates != 0;
       candidates &= candidates - 1) {
    const int at = lowest_bit(candidates);
    const Cell to = static_cast<Cell>(FIRST_CELL + at);
    const Arrival<Cells> arrival = arrival_at(s, sets, to);
    if ((NEIGHBOURS[at] & own) != 0 && !(remembered_from == NO_CELL && remembered_to == to) &&
        try_move(NO_CELL, to, arrival))
      return;
    const Bits sources = JUMP_CELLS[at] & own;
    if (sources == 0) continue;
    const std::uint64_t word = jump_source_word(sources, at);
    const auto try_jump = [&](int bit) __attribute__((always_inline)) {
      const Cell from = static_cast<Cell>(to + bit - SOURCE_CENTRE);
      return !(remembered_from == from && remembered_to == to) && try_move(from, to, arrival);
    };
    for (std::uint64_t before = word & SOURCES_BEFORE; before != 0; before &= before - 1)
      if (try_jump(__builtin_ctzll(before))) return;
    for (std::uint64_t after = word & ~SOURCES_BEFORE; after != 0;) {
      const int bit = 63 - __builtin_clzll(after);
      after &= ~(std::uint64_t{1} << bit);
      if (try_jump(bit)) return;
    }
  }

  move_from = pv_from[ply][ply];
  move_to = pv_to[ply][ply];
  ply_best_from[ply] = move_from;
  ply_best_to[ply] = move_to;
  return_best();
}

// The rarer ends of a node, kept out of search_tree so that its common path
// saves no registers and passes its arguments straight on: a finished game,
// a node high enough in the tree to poll the keyboard first, and one whose
// count lets the progress be shown.
template <class Cells>
[[gnu::noinline]] void score_finished_node(const SearchPosition& s) {
  evaluate<Cells>(s);
}

static_assert(KEY_CHECK_PLIES > 0, "a polling node is never at the frontier");

template <class Cells, bool CHECKED>
[[gnu::noinline]] void search_polled(const SearchPosition& s, std::int16_t ply, Value floor, Value cutoff,
                                     Value relay) {
  // Whoever answers the poll sees the depth of the node that asks.
  plies_left = ply;
  if (key_waiting()) return;
  search_children<Cells, CHECKED, false>(s, ply, floor, cutoff, relay);
}

// A node once counted.
template <class Cells, bool CHECKED>
inline void search_counted(const SearchPosition& s, std::int16_t ply, Value floor, Value cutoff,
                           Value relay) {
  if (s.game_over()) score_finished_node<Cells>(s);
  else if (ply >= KEY_CHECK_PLIES) search_polled<Cells, CHECKED>(s, ply, floor, cutoff, relay);
  else if (ply == 0) search_children<Cells, CHECKED, true>(s, ply, floor, cutoff, relay);
  else search_children<Cells, CHECKED, false>(s, ply, floor, cutoff, relay);
}

template <class Cells, bool CHECKED>
[[gnu::noinline]] void search_after_progress(const SearchPosition& s, std::int16_t ply, Value floor,
                                             Value cutoff, Value relay) {
  progress_shown_at = search_nodes;
  show_thinking_progress();
  search_counted<Cells, CHECKED>(s, ply, floor, cutoff, relay);
}

template <class Cells, bool CHECKED>
void search_tree(const SearchPosition& s, std::int16_t ply, Value floor, Value cutoff, Value relay) {
  if (++search_nodes - progress_shown_at >= PROGRESS_NODES)
    search_after_progress<Cells, CHECKED>(s, ply, floor, cutoff, relay);
  else
    search_counted<Cells, CHECKED>(s, ply, floor, cutoff, relay);
}

}  // namespace quillmere::search_board
