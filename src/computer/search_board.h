// The search's own position: each player's pieces and the empty cells as
// sets of cells (search_cells). A child position is made from a copy of its
// parent (nothing to take back), with the move counts the search needs at
// every node: the mover's clone moves counted from its pieces grown by a
// step, another player's only when it loses pieces, jump moves and pieces
// brought up to date from the cells the move changed.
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
#include "engine/offset_steps.h"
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

// The set grown by one step (dilate), and the cells that at least two cells
// of the set reach: a cell of the grown set stays in it when one cell x is
// taken out of the set unless it lies around x and is not reached twice.
template <class Cells>
struct Cover {
  Cells once, twice;

  QUILLMERE_INLINE Cells without(int x) const { return except(once, except(Cells::load(AROUND[x]), twice)); }
};

template <class Cells>
QUILLMERE_INLINE Cover<Cells> cover_of(Cells set) {
  Cover<Cells> cover{set, Cells::load(Bits{0})};
  const auto add = [&](Cells step) {
    cover.twice = cover.twice | (cover.once & step);
    cover.once = cover.once | step;
  };
  for_each_offset(NeighbourSteps{}, [&](auto offset) { add(set.template shifted<decltype(offset)::value>()); });
  return cover;
}

// What the children of a node share: the mover's pieces grown by a step and
// reached twice (for a jump's vacated source), and the free cells grown by a
// step (free: empty or blocked; a piece that no free cell reaches is
// enclosed). A child's sets are these with the changes of its move. The
// other players' clone moves change only where they lose pieces, so their
// reach is grown only then.
template <class Cells>
struct NodeSets {
  Cells own, next, prev, empty;
  Cover<Cells> own_reach, free_reach;
};

template <class Cells>
QUILLMERE_INLINE NodeSets<Cells> node_sets_of(const SearchPosition& s) {
  NodeSets<Cells> n;
  n.own = Cells::load(s.pieces[MOVER]);
  n.next = Cells::load(s.pieces[NEXT]);
  n.prev = Cells::load(s.pieces[PREV]);
  n.empty = Cells::load(s.empty);
  n.own_reach = cover_of(n.own);
  n.free_reach = cover_of(n.empty | Cells::load(blocked_cells));
  return n;
}

// Everything about a move that depends on its destination alone: the
// position after a clone move there, with the players in the node's seats.
// A jump to the same destination differs only by its vacated source.
template <class Cells>
struct Arrival {
  Cells own, next, prev, empty;
  Cells own_gain;  // grows the mover's reach: around the destination and the captured pieces
  Cells free_reach;
  int own_jumps, next_jumps, prev_jumps;
  int next_clones, prev_clones;
  int own_pieces, next_pieces, prev_pieces;
};

template <class Cells>
QUILLMERE_INLINE Arrival<Cells> arrival_at(const SearchPosition& s, const NodeSets<Cells>& n, Cell to) {
  const auto set = [](const Bits& bits) { return Cells::load(bits); };
  const int at = to - FIRST_CELL;
  const Cells jump_cells = set(JUMP_CELLS[at]);
  const Cells neighbours = set(NEIGHBOURS[at]);
  Arrival<Cells> a;
  // A jump pair is a piece and an empty cell at jump distance: the pairs
  // into the destination go, the mover's pairs out of it come.
  a.empty = except(n.empty, set(CELL_BIT[to]));
  a.own_jumps = s.jump_moves[MOVER] - (jump_cells & n.own).count() + (jump_cells & a.empty).count();
  a.next_jumps = s.jump_moves[NEXT] - (jump_cells & n.next).count();
  a.prev_jumps = s.jump_moves[PREV] - (jump_cells & n.prev).count();
  a.own = n.own | set(CELL_BIT[to]);
  a.next = n.next;
  a.prev = n.prev;
  a.own_gain = neighbours;
  a.own_pieces = s.piece_count[MOVER] + 1;
  a.next_pieces = s.piece_count[NEXT];
  a.prev_pieces = s.piece_count[PREV];
  // A destination next to another player's piece captures it, so without a
  // capture that player's clone moves stay those of the node (its moves
  // less its jumps, in the same byte arithmetic as the stored counts).
  a.next_clones = s.move_count[NEXT] - s.jump_moves[NEXT];
  a.prev_clones = s.move_count[PREV] - s.jump_moves[PREV];
  const Cells captured_next = neighbours & n.next;
  const Cells captured_prev = neighbours & n.prev;
  if ((captured_next | captured_prev).any()) {
    // Each captured piece takes its jumps, and its reach, to the mover; the
    // pieces are counted as they are visited.
    const auto capture = [&](Cells captured, int& jumps_lost) {
      int lost = 0;
      for_each_bit(captured.bits(), [&](int i) __attribute__((always_inline)) {
        const int changing = (set(JUMP_CELLS[i]) & a.empty).count();
        a.own_jumps += changing;
        jumps_lost -= changing;
        a.own_gain = a.own_gain | set(NEIGHBOURS[i]);
        ++lost;
      });
      return lost;
    };
    const int lost_next = capture(captured_next, a.next_jumps);
    const int lost_prev = capture(captured_prev, a.prev_jumps);
    a.own = a.own | captured_next | captured_prev;
    a.own_pieces += lost_next + lost_prev;
    if (lost_next != 0) {
      a.next = except(a.next, captured_next);
      a.next_pieces -= lost_next;
      a.next_clones = (dilate(a.next) & a.empty).count();
    }
    if (lost_prev != 0) {
      a.prev = except(a.prev, captured_prev);
      a.prev_pieces -= lost_prev;
      a.prev_clones = (dilate(a.prev) & a.empty).count();
    }
  }
  a.free_reach = n.free_reach.without(at);
  return a;
}

// A child before it is stored, the players still in the node's seats.
template <class Cells>
struct Moved {
  Cells own, next, prev, empty, free_reach;
  int own_jumps, next_jumps, prev_jumps;
  int own_moves, next_moves, prev_moves;
  int own_pieces, next_pieces, prev_pieces;
};

// The move (from, to) of the side to move, from the arrival at `to`; a clone
// move when `from` is NO_CELL.
template <class Cells>
QUILLMERE_INLINE Moved<Cells> apply_move(const NodeSets<Cells>& n, const Arrival<Cells>& a, Cell from) {
  Moved<Cells> m{a.own, a.next, a.prev, a.empty, a.free_reach,
                 a.own_jumps, a.next_jumps, a.prev_jumps,
                 0, a.next_clones, a.prev_clones,
                 a.own_pieces, a.next_pieces, a.prev_pieces};
  Cells own_reach = n.own_reach.once | a.own_gain;
  if (from != NO_CELL) {
    // The source empties: its pairs out go, the pairs into it come.
    const int at = from - FIRST_CELL;
    const Cells source = Cells::load(CELL_BIT[from]);
    const Cells jump_cells = Cells::load(JUMP_CELLS[at]);
    m.own = except(m.own, source);
    m.own_jumps += (jump_cells & m.own).count() - (jump_cells & m.empty).count();
    m.next_jumps += (jump_cells & m.next).count();
    m.prev_jumps += (jump_cells & m.prev).count();
    m.empty = m.empty | source;
    const Cells around_source = Cells::load(NEIGHBOURS[at]);
    m.next_moves += (around_source & m.next).any();
    m.prev_moves += (around_source & m.prev).any();
    m.free_reach = m.free_reach | Cells::load(AROUND[at]);
    own_reach = n.own_reach.without(at) | a.own_gain;
    --m.own_pieces;
  }
  m.own_moves = m.own_jumps + (own_reach & m.empty).count();
  m.next_moves += m.next_jumps;
  m.prev_moves += m.prev_jumps;
  return m;
}

// Stores the child after the move (from, to): the child's mover is our next
// player, and we become its previous player.
template <class Cells>
QUILLMERE_INLINE void store(const SearchPosition& s, const Moved<Cells>& m, SearchPosition& child) {
  child.side_to_move = next_player(s.side_to_move);
  child.pieces[MOVER] = m.next.bits();
  child.pieces[NEXT] = m.prev.bits();
  child.pieces[PREV] = m.own.bits();
  child.empty = m.empty.bits();
  child.jump_moves[MOVER] = static_cast<std::uint8_t>(m.next_jumps);
  child.jump_moves[NEXT] = static_cast<std::uint8_t>(m.prev_jumps);
  child.jump_moves[PREV] = static_cast<std::uint8_t>(m.own_jumps);
  child.move_count[MOVER] = static_cast<std::uint8_t>(m.next_moves);
  child.move_count[NEXT] = static_cast<std::uint8_t>(m.prev_moves);
  child.move_count[PREV] = static_cast<std::uint8_t>(m.own_moves);
  child.piece_count[MOVER] = static_cast<std::uint8_t>(m.next_pieces);
  child.piece_count[NEXT] = static_cast<std::uint8_t>(m.prev_pieces);
  child.piece_count[PREV] = static_cast<std::uint8_t>(m.own_pieces);
}

// The child after a pass: the same position, the next player to move.
inline void store_pass(const SearchPosition& s, SearchPosition& child) {
  child.side_to_move = next_player(s.side_to_move);
  for (int seat = 0; seat < PLAYERS; ++seat) {
    const int was = seat == PREV ? MOVER : seat + 1;
    child.pieces[seat] = s.pieces[was];
    child.jump_moves[seat] = s.jump_moves[was];
    child.move_count[seat] = s.move_count[was];
    child.piece_count[seat] = s.piece_count[was];
  }
  child.empty = s.empty;
}

// The counts of one player that its score is made of, besides its enclosed
// pieces.
struct PlayerCounts {
  int moves, pieces;
};

// The standings of a position from its sets and counts (seats MOVER, NEXT,
// PREV); `free_reach` is its free cells grown by a step. False when no player
// can move: the finished game is then scored into the score registers. The
// counts stay in registers: only a finished game, which is rare, goes through
// the engine's byte counts.
template <class Cells>
QUILLMERE_INLINE bool standings_of_sets(Cells mover, Cells next, Cells prev, Cells free_reach,
                                        PlayerCounts mover_counts, PlayerCounts next_counts,
                                        PlayerCounts prev_counts, Standings& standings) {
  if ((mover_counts.moves | next_counts.moves | prev_counts.moves) == 0) {
    const std::uint8_t pieces[PLAYERS] = {static_cast<std::uint8_t>(mover_counts.pieces),
                                          static_cast<std::uint8_t>(next_counts.pieces),
                                          static_cast<std::uint8_t>(prev_counts.pieces)};
    score_finished_counts(pieces, MOVER);
    return false;
  }
  const auto standing_of = [&](Cells pieces, PlayerCounts counts) {
    return standing(counts.pieces, except(pieces, free_reach).count(), counts.moves);
  };
  standings = {standing_of(mover, mover_counts), standing_of(next, next_counts), standing_of(prev, prev_counts)};
  return true;
}

// Scores a stored position at or beyond the horizon into the score registers.
template <class Cells>
QUILLMERE_INLINE void evaluate(const SearchPosition& s) {
  const Cells free_reach = dilate(Cells::load(s.empty) | Cells::load(blocked_cells));
  Standings standings;
  if (standings_of_sets(Cells::load(s.pieces[MOVER]), Cells::load(s.pieces[NEXT]), Cells::load(s.pieces[PREV]),
                        free_reach, {s.move_count[MOVER], s.piece_count[MOVER]},
                        {s.move_count[NEXT], s.piece_count[NEXT]}, {s.move_count[PREV], s.piece_count[PREV]},
                        standings))
    score_standings(standings);
}

// The standings of a child beyond the horizon, without storing it, as
// standings_of_sets; its move counts are those a stored child would keep in
// its bytes.
template <class Cells>
QUILLMERE_INLINE bool moved_standings(const Moved<Cells>& m, Standings& standings) {
  const auto counts = [](int moves, int pieces) { return PlayerCounts{static_cast<std::uint8_t>(moves), pieces}; };
  return standings_of_sets(m.next, m.prev, m.own, m.free_reach, counts(m.next_moves, m.next_pieces),
                           counts(m.prev_moves, m.prev_pieces), counts(m.own_moves, m.own_pieces), standings);
}

}  // namespace quillmere::search_board
