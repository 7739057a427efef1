/*
 * Holds the search's run-long tables and counters, and its root entry. search_node turns the
 * engine's position into the search's seat-relative sets and records the blocked cells that the
 * tree reads. It then takes one of three paths: a direct evaluation when plies_left is negative,
 * the portable tree when cross-checking is on, or the variant search_variant chooses.
 */
#include "computer/search.h"

#include "computer/search_check.h"
#include "computer/search_tree.h"
#include "computer/search_variants.h"
#include "engine/position.h"

namespace quillmere {

Cell pv_from[MAX_PLIES][MAX_PLIES];
Cell pv_to[MAX_PLIES][MAX_PLIES];
Cell ply_best_from[MAX_PLIES];
Cell ply_best_to[MAX_PLIES];
std::uint64_t search_nodes;
std::uint64_t progress_shown_at;

namespace search_board {

// Set by search_node before any tree runs; the tree only reads it.
Bits blocked_cells;

SearchPosition from_engine(const Position& pos) {
  SearchPosition s{};
  const std::uint8_t mover = pos.side_to_move;
  // Seat of engine player p is (p - mover) mod 3. With mover 1, player 1 sits at MOVER, player 2
  // at NEXT and player 0 at PREV.
  const std::uint8_t seat_of[PLAYERS] = {static_cast<std::uint8_t>((PLAYERS - mover) % PLAYERS),
                                         static_cast<std::uint8_t>((PLAYERS + 1 - mover) % PLAYERS),
                                         static_cast<std::uint8_t>((PLAYERS + 2 - mover) % PLAYERS)};
  for (int x = FIRST_CELL; x <= LAST_CELL; ++x) {
    const std::uint8_t content = pos.board[x];
    if (content == CELL_EMPTY) {
      s.empty |= CELL_BIT[x];
      // Jump moves are summed per empty destination: each player's jump_count at that cell adds to
      // its seat.
      for (int p = 0; p < PLAYERS; ++p) s.jump_moves[seat_of[p]] += pos.jump_count[p][x];
    } else if (holds_piece(content)) {
      s.pieces[seat_of[owner_of(content)]] |= CELL_BIT[x];
    }
  }
  for (int p = 0; p < PLAYERS; ++p) {
    s.move_count[seat_of[p]] = pos.move_count[p];
    s.piece_count[seat_of[p]] = pos.piece_count[p];
  }
  // This keeps the engine's player number, not a seat.
  s.side_to_move = mover;
  return s;
}

Bits blocked_in(const Position& pos) {
  Bits blocked = 0;
  for (int x = FIRST_CELL; x <= LAST_CELL; ++x)
    if (pos.board[x] == CELL_BLOCKED) blocked |= CELL_BIT[x];
  return blocked;
}

}  // namespace search_board

void search_node(Value floor, Value cutoff, Value relay) {
  using namespace search_board;
  const std::int16_t ply = plies_left;
  // Recomputed on each call, because each call starts again from the engine's position.
  blocked_cells = blocked_in(position);
  const SearchPosition root = from_engine(position);
  if (ply < 0) {
    // A search started beyond the horizon; inside the tree the nodes at
    // ply 0 score their children themselves.
    ++search_nodes;
    evaluate<PortableCells>(root);
  } else if (search_cross_check) {
    search_tree<PortableCells, true>(root, ply, floor, cutoff, relay);
  } else {
    search_variant()(root, ply, floor, cutoff, relay);
  }
  // Puts back the plies_left held on entry, whatever the tree left in it.
  plies_left = ply;
}

}  // namespace quillmere
