// The search's own position: each player's pieces and the empty cells as
// sets of cells (search_cells). A child position is made from a copy of its
// parent (nothing to take back), with the move counts the search needs at
// every node: clone moves counted from each player's pieces grown by a step,
// jump moves and pieces brought up to date from the cells the move changed.
// Enclosed pieces, which only an evaluation reads, are counted at the
// horizon.
//
// The code is a template over the type that works on the sets, instantiated
// for the target's fast one and for a portable one (search_variants).
#pragma once

#include <cstdint>

#include "computer/evaluation.h"
#include "computer/search_cells.h"
#include "engine/board.h"
#include "engine/position.h"

namespace quillmere::search_board {

// Everything per player is kept relative to the side to move (0 the mover,
// 1 the next player, 2 the previous one), so that the code below names its
// three players and keeps their sets in registers; a move rotates them.
enum Seat { MOVER, NEXT, PREV };

struct SearchPosition {
  Bits pieces[PLAYERS];
  Bits empty;                         // CELL_EMPTY cells
  std::uint8_t jump_moves[PLAYERS];   // the jump part of move_count
  std::uint8_t move_count[PLAYERS];
  std::uint8_t piece_count[PLAYERS];
  std::uint8_t side_to_move;          // the player in seat MOVER

  bool game_over() const { return (move_count[MOVER] | move_count[NEXT] | move_count[PREV]) == 0; }
};

// Blocked cells never change during a search; a free cell (empty or
// blocked) is what keeps a neighbouring piece from being enclosed.
extern Bits blocked_cells;

// The engine's position as the search sees it, and its blocked cells.
SearchPosition from_engine(const Position& pos);
Bits blocked_in(const Position& pos);

// What the children of a node share: each player's pieces grown by one step
// (dilate). A child's clone destinations are these with the changes of its
// move, so most children need no dilation of their own: a clone move only
// adds to the mover's set, and a player that loses no piece keeps its set.
template <class Cells>
struct Reach {
  Cells own, next, prev;
};

template <class Cells>
QUILLMERE_INLINE Reach<Cells> reach_of(const SearchPosition& s) {
  return {dilate(Cells::load(s.pieces[MOVER])), dilate(Cells::load(s.pieces[NEXT])),
          dilate(Cells::load(s.pieces[PREV]))};
}

// A move applied to a node's sets, before anything is stored: the players
// still in the node's seats.
template <class Cells>
struct Moved {
  Cells own, next, prev, empty;
  Cells own_reach, next_reach, prev_reach;
  int own_jumps, next_jumps, prev_jumps;
  int own_pieces, next_pieces, prev_pieces;
};

// The move (from, to) of the side to move, a clone move when `from` is
// NO_CELL; not a pass.
template <class Cells>
QUILLMERE_INLINE Moved<Cells> apply_move(const SearchPosition& s, const Reach<Cells>& reach, Cell from, Cell to) {
  const auto set = [](const Bits& bits) { return Cells::load(bits); };
  Moved<Cells> m;
  m.own = set(s.pieces[MOVER]);
  m.next = set(s.pieces[NEXT]);
  m.prev = set(s.pieces[PREV]);
  m.empty = set(s.empty);
  m.own_jumps = s.jump_moves[MOVER];
  m.next_jumps = s.jump_moves[NEXT];
  m.prev_jumps = s.jump_moves[PREV];
  const auto count_jumps_of_all = [&](Cells around, int sign) {
    m.own_jumps += sign * (around & m.own).count();
    m.next_jumps += sign * (around & m.next).count();
    m.prev_jumps += sign * (around & m.prev).count();
  };
  // A jump pair is a piece and an empty cell at jump distance; the source
  // empties first, then the destination fills, then the captures change hands.
  if (from != NO_CELL) {
    const Cells around = set(JUMP_CELLS[from - FIRST_CELL]);
    m.own_jumps -= (around & m.empty).count();
    m.own = except(m.own, set(CELL_BIT[from]));
    m.empty = m.empty | set(CELL_BIT[from]);
    count_jumps_of_all(around, +1);
  }
  const int at = to - FIRST_CELL;
  const Cells around = set(JUMP_CELLS[at]);
  const Cells neighbours = set(NEIGHBOURS[at]);
  count_jumps_of_all(around, -1);
  m.empty = except(m.empty, set(CELL_BIT[to]));
  m.own = m.own | set(CELL_BIT[to]);
  m.own_jumps += (around & m.empty).count();
  m.own_reach = reach.own | neighbours;
  m.next_reach = reach.next;
  m.prev_reach = reach.prev;
  m.own_pieces = s.piece_count[MOVER] + (from == NO_CELL);
  m.next_pieces = s.piece_count[NEXT];
  m.prev_pieces = s.piece_count[PREV];
  const Cells captured_next = neighbours & m.next;
  const Cells captured_prev = neighbours & m.prev;
  if ((captured_next | captured_prev).any()) {
    // Each captured piece takes its jumps, and its reach, to the mover.
    const auto capture = [&](Cells captured, int& jumps_lost) {
      for (Bits rest = captured.bits(); rest != 0; rest &= rest - 1) {
        const int i = lowest_bit(rest);
        const int changing = (set(JUMP_CELLS[i]) & m.empty).count();
        m.own_jumps += changing;
        jumps_lost -= changing;
        m.own_reach = m.own_reach | set(NEIGHBOURS[i]);
      }
    };
    capture(captured_next, m.next_jumps);
    capture(captured_prev, m.prev_jumps);
    const int lost_next = captured_next.count(), lost_prev = captured_prev.count();
    m.own = m.own | captured_next | captured_prev;
    m.own_pieces += lost_next + lost_prev;
    if (lost_next != 0) {
      m.next = except(m.next, captured_next);
      m.next_pieces -= lost_next;
      m.next_reach = dilate(m.next);
    }
    if (lost_prev != 0) {
      m.prev = except(m.prev, captured_prev);
      m.prev_pieces -= lost_prev;
      m.prev_reach = dilate(m.prev);
    }
  }
  // A vacated source can take some of the mover's reach with it.
  if (from != NO_CELL) m.own_reach = dilate(m.own);
  return m;
}

// The child of `s` after the move (from, to) of its side to move: NO_CELL as
// the source for a clone move, MOVE_PASS as the destination for a pass. The
// child's seats: its mover is our next player, and we become its previous
// player.
template <class Cells>
QUILLMERE_INLINE void play(const SearchPosition& s, const Reach<Cells>& reach, Cell from, Cell to,
                           SearchPosition& child) {
  child.side_to_move = next_player(s.side_to_move);
  if (to == MOVE_PASS) {
    for (int seat = 0; seat < PLAYERS; ++seat) {
      const int was = seat == PREV ? MOVER : seat + 1;
      child.pieces[seat] = s.pieces[was];
      child.jump_moves[seat] = s.jump_moves[was];
      child.move_count[seat] = s.move_count[was];
      child.piece_count[seat] = s.piece_count[was];
    }
    child.empty = s.empty;
    return;
  }
  const Moved<Cells> m = apply_move<Cells>(s, reach, from, to);
  child.pieces[MOVER] = m.next.bits();
  child.pieces[NEXT] = m.prev.bits();
  child.pieces[PREV] = m.own.bits();
  child.empty = m.empty.bits();
  child.jump_moves[MOVER] = static_cast<std::uint8_t>(m.next_jumps);
  child.jump_moves[NEXT] = static_cast<std::uint8_t>(m.prev_jumps);
  child.jump_moves[PREV] = static_cast<std::uint8_t>(m.own_jumps);
  child.move_count[MOVER] = static_cast<std::uint8_t>(m.next_jumps + (m.next_reach & m.empty).count());
  child.move_count[NEXT] = static_cast<std::uint8_t>(m.prev_jumps + (m.prev_reach & m.empty).count());
  child.move_count[PREV] = static_cast<std::uint8_t>(m.own_jumps + (m.own_reach & m.empty).count());
  child.piece_count[MOVER] = static_cast<std::uint8_t>(m.next_pieces);
  child.piece_count[NEXT] = static_cast<std::uint8_t>(m.prev_pieces);
  child.piece_count[PREV] = static_cast<std::uint8_t>(m.own_pieces);
}

// Scores a position from its sets and counts (seats MOVER, NEXT, PREV) into
// the score registers.
template <class Cells>
QUILLMERE_INLINE void evaluate_sets(Cells mover, Cells next, Cells prev, Cells empty,
                                    const std::uint8_t (&moves)[PLAYERS], const std::uint8_t (&pieces)[PLAYERS]) {
  if ((moves[MOVER] | moves[NEXT] | moves[PREV]) == 0) {
    score_finished_counts(pieces, MOVER);
    return;
  }
  // A piece is enclosed when no neighbour of it is free.
  const Cells free_reach = dilate(empty | Cells::load(blocked_cells));
  const std::uint8_t enclosed[PLAYERS] = {static_cast<std::uint8_t>(except(mover, free_reach).count()),
                                          static_cast<std::uint8_t>(except(next, free_reach).count()),
                                          static_cast<std::uint8_t>(except(prev, free_reach).count())};
  evaluate_counts(pieces, enclosed, moves, MOVER);
}

// Scores a position at or beyond the horizon into the score registers.
template <class Cells>
QUILLMERE_INLINE void evaluate(const SearchPosition& s) {
  const std::uint8_t moves[PLAYERS] = {s.move_count[MOVER], s.move_count[NEXT], s.move_count[PREV]};
  const std::uint8_t pieces[PLAYERS] = {s.piece_count[MOVER], s.piece_count[NEXT], s.piece_count[PREV]};
  evaluate_sets(Cells::load(s.pieces[MOVER]), Cells::load(s.pieces[NEXT]), Cells::load(s.pieces[PREV]),
                Cells::load(s.empty), moves, pieces);
}

// Scores the child after the move (from, to) of the side to move, which lies
// beyond the horizon, without storing it.
template <class Cells>
QUILLMERE_INLINE void evaluate_child(const SearchPosition& s, const Reach<Cells>& reach, Cell from, Cell to) {
  if (to == MOVE_PASS) {
    SearchPosition child;
    play<Cells>(s, reach, from, to, child);
    evaluate<Cells>(child);
    return;
  }
  const Moved<Cells> m = apply_move<Cells>(s, reach, from, to);
  const std::uint8_t moves[PLAYERS] = {static_cast<std::uint8_t>(m.next_jumps + (m.next_reach & m.empty).count()),
                                       static_cast<std::uint8_t>(m.prev_jumps + (m.prev_reach & m.empty).count()),
                                       static_cast<std::uint8_t>(m.own_jumps + (m.own_reach & m.empty).count())};
  const std::uint8_t pieces[PLAYERS] = {static_cast<std::uint8_t>(m.next_pieces),
                                        static_cast<std::uint8_t>(m.prev_pieces),
                                        static_cast<std::uint8_t>(m.own_pieces)};
  evaluate_sets(m.next, m.prev, m.own, m.empty, moves, pieces);
}

}  // namespace quillmere::search_board
