// The search's own position: each player's pieces and the empty cells as
// sets of cells in one 128-bit word, bit i standing for cell FIRST_CELL + i.
// The stride-10 layout keeps an off-board cell between the rows, so shifting
// a set by a neighbour or jump offset and intersecting it with a set of board
// cells never makes a false neighbour. A child position is made from a copy
// of its parent (nothing to take back), with the move counts the search needs
// at every node: clone moves counted afresh from one dilation per player,
// jump moves and pieces brought up to date from the cells the move changed.
// Enclosed pieces, which only an evaluation reads, are counted at the horizon.
//
// Counting bits is the one operation that depends on the target: the code is
// a template over a counter, instantiated once with the processor's own
// instruction and once with a portable one (search_variants).
#pragma once

#include <array>
#include <cstdint>

#include "computer/evaluation.h"
#include "engine/board.h"
#include "engine/position.h"

namespace quillmere::search_board {

#define QUILLMERE_INLINE inline __attribute__((always_inline))

__extension__ using Cells = unsigned __int128;

inline constexpr int CELL_BITS = LAST_CELL - FIRST_CELL + 1;  // 89 bits, 61 of them playable

constexpr Cells cell_bit(int x) { return is_playable(x) ? Cells{1} << (x - FIRST_CELL) : 0; }

// By cell index (every byte value, so that any remembered cell can be asked).
inline constexpr auto CELL_BIT = [] {
  std::array<Cells, 256> table{};
  for (int x = 0; x < 256; ++x) table[x] = cell_bit(x);
  return table;
}();

template <std::size_t N>
constexpr std::array<Cells, CELL_BITS> offset_sets(const std::array<int, N>& offsets) {
  std::array<Cells, CELL_BITS> table{};
  for (int i = 0; i < CELL_BITS; ++i)
    if (is_playable(FIRST_CELL + i))
      for (int offset : offsets) table[i] |= cell_bit(FIRST_CELL + i + offset);
  return table;
}
// By bit index: the playable neighbours and jump cells of a cell.
inline constexpr auto NEIGHBOURS = offset_sets(NEIGHBOUR_OFFSETS);
inline constexpr auto JUMP_CELLS = offset_sets(JUMP_OFFSETS);

template <int OFFSET>
QUILLMERE_INLINE Cells shifted(Cells set) {
  if constexpr (OFFSET >= 0) return set << OFFSET;
  else return set >> -OFFSET;
}

// The set and every cell next to one of its cells (off-board cells included;
// callers intersect with a set of board cells). Offsets -11 and +11 are
// -10 - 1 and +10 + 1, so four shifts cover all six.
QUILLMERE_INLINE Cells dilate(Cells set) {
  static_assert(NEIGHBOUR_OFFSETS[0] == -ROW_STRIDE - 1 && NEIGHBOUR_OFFSETS[3] == ROW_STRIDE + 1);
  const Cells right = set | shifted<1>(set);
  const Cells left = set | shifted<-1>(set);
  return right | left | shifted<ROW_STRIDE>(right) | shifted<-ROW_STRIDE>(left);
}

// Bit counters: the processor's instruction (in a translation unit built for
// it) and a portable one that gives the same counts.
struct NativeCount {
  static QUILLMERE_INLINE int count(Cells set) {
    return __builtin_popcountll(static_cast<std::uint64_t>(set)) +
           __builtin_popcountll(static_cast<std::uint64_t>(set >> 64));
  }
};
struct PortableCount {
  static QUILLMERE_INLINE int count64(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
  }
  static QUILLMERE_INLINE int count(Cells set) {
    return count64(static_cast<std::uint64_t>(set)) + count64(static_cast<std::uint64_t>(set >> 64));
  }
};

QUILLMERE_INLINE int lowest_bit(Cells set) {
  const auto low = static_cast<std::uint64_t>(set);
  return low != 0 ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(set >> 64));
}

// Everything per player is kept relative to the side to move (0 the mover,
// 1 the next player, 2 the previous one), so that the code below names its
// three players and keeps their sets in registers; a move rotates them.
enum Seat { MOVER, NEXT, PREV };

struct SearchPosition {
  Cells pieces[PLAYERS];
  Cells empty;                        // CELL_EMPTY cells
  std::uint8_t jump_moves[PLAYERS];   // the jump part of move_count
  std::uint8_t move_count[PLAYERS];
  std::uint8_t piece_count[PLAYERS];
  std::uint8_t side_to_move;          // the player in seat MOVER

  bool game_over() const { return (move_count[MOVER] | move_count[NEXT] | move_count[PREV]) == 0; }
};

// Blocked cells never change during a search; a free cell (empty or
// blocked) is what keeps a neighbouring piece from being enclosed.
extern Cells blocked_cells;

// The engine's position as the search sees it, and its blocked cells.
SearchPosition from_engine(const Position& pos);
Cells blocked_in(const Position& pos);

// What the children of a node share: each player's pieces grown by one step
// (dilate). A child's clone destinations are these with the changes of its
// move, so most children need no dilation of their own: a clone move only
// adds to the mover's set, and a player that loses no piece keeps its set.
struct Reach {
  Cells own, next, prev;
};

QUILLMERE_INLINE Reach reach_of(const SearchPosition& s) {
  return {dilate(s.pieces[MOVER]), dilate(s.pieces[NEXT]), dilate(s.pieces[PREV])};
}

// A move applied to a node's sets, before anything is stored: the players
// still in the node's seats.
struct Moved {
  Cells own, next, prev, empty;
  Cells own_reach, next_reach, prev_reach;
  int own_jumps, next_jumps, prev_jumps;
  int own_pieces, next_pieces, prev_pieces;
};

// The move (from, to) of the side to move, a clone move when `from` is
// NO_CELL; not a pass.
template <class Counter>
QUILLMERE_INLINE Moved apply_move(const SearchPosition& s, const Reach& reach, Cell from, Cell to) {
  Moved m;
  m.own = s.pieces[MOVER];
  m.next = s.pieces[NEXT];
  m.prev = s.pieces[PREV];
  m.empty = s.empty;
  m.own_jumps = s.jump_moves[MOVER];
  m.next_jumps = s.jump_moves[NEXT];
  m.prev_jumps = s.jump_moves[PREV];
  const auto count_jumps_of_all = [&](Cells around, int sign) {
    m.own_jumps += sign * Counter::count(around & m.own);
    m.next_jumps += sign * Counter::count(around & m.next);
    m.prev_jumps += sign * Counter::count(around & m.prev);
  };
  // A jump pair is a piece and an empty cell at jump distance; the source
  // empties first, then the destination fills, then the captures change hands.
  if (from != NO_CELL) {
    const Cells around = JUMP_CELLS[from - FIRST_CELL];
    m.own_jumps -= Counter::count(around & m.empty);
    m.own &= ~CELL_BIT[from];
    m.empty |= CELL_BIT[from];
    count_jumps_of_all(around, +1);
  }
  const int at = to - FIRST_CELL;
  const Cells around = JUMP_CELLS[at];
  count_jumps_of_all(around, -1);
  m.empty &= ~CELL_BIT[to];
  m.own |= CELL_BIT[to];
  m.own_jumps += Counter::count(around & m.empty);
  m.own_reach = reach.own | NEIGHBOURS[at];
  m.next_reach = reach.next;
  m.prev_reach = reach.prev;
  m.own_pieces = s.piece_count[MOVER] + (from == NO_CELL);
  m.next_pieces = s.piece_count[NEXT];
  m.prev_pieces = s.piece_count[PREV];
  const Cells captured_next = NEIGHBOURS[at] & m.next;
  const Cells captured_prev = NEIGHBOURS[at] & m.prev;
  if ((captured_next | captured_prev) != 0) {
    // Each captured piece takes its jumps, and its reach, to the mover.
    for (Cells rest = captured_next; rest != 0; rest &= rest - 1) {
      const int i = lowest_bit(rest);
      const int changing = Counter::count(JUMP_CELLS[i] & m.empty);
      m.own_jumps += changing;
      m.next_jumps -= changing;
      m.own_reach |= NEIGHBOURS[i];
    }
    for (Cells rest = captured_prev; rest != 0; rest &= rest - 1) {
      const int i = lowest_bit(rest);
      const int changing = Counter::count(JUMP_CELLS[i] & m.empty);
      m.own_jumps += changing;
      m.prev_jumps -= changing;
      m.own_reach |= NEIGHBOURS[i];
    }
    const int lost_next = Counter::count(captured_next), lost_prev = Counter::count(captured_prev);
    m.own |= captured_next | captured_prev;
    m.own_pieces += lost_next + lost_prev;
    if (captured_next != 0) {
      m.next &= ~captured_next;
      m.next_pieces -= lost_next;
      m.next_reach = dilate(m.next);
    }
    if (captured_prev != 0) {
      m.prev &= ~captured_prev;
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
template <class Counter>
QUILLMERE_INLINE void play(const SearchPosition& s, const Reach& reach, Cell from, Cell to, SearchPosition& child) {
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
  const Moved m = apply_move<Counter>(s, reach, from, to);
  child.pieces[MOVER] = m.next;
  child.pieces[NEXT] = m.prev;
  child.pieces[PREV] = m.own;
  child.empty = m.empty;
  child.jump_moves[MOVER] = static_cast<std::uint8_t>(m.next_jumps);
  child.jump_moves[NEXT] = static_cast<std::uint8_t>(m.prev_jumps);
  child.jump_moves[PREV] = static_cast<std::uint8_t>(m.own_jumps);
  child.move_count[MOVER] = static_cast<std::uint8_t>(m.next_jumps + Counter::count(m.next_reach & m.empty));
  child.move_count[NEXT] = static_cast<std::uint8_t>(m.prev_jumps + Counter::count(m.prev_reach & m.empty));
  child.move_count[PREV] = static_cast<std::uint8_t>(m.own_jumps + Counter::count(m.own_reach & m.empty));
  child.piece_count[MOVER] = static_cast<std::uint8_t>(m.next_pieces);
  child.piece_count[NEXT] = static_cast<std::uint8_t>(m.prev_pieces);
  child.piece_count[PREV] = static_cast<std::uint8_t>(m.own_pieces);
}

// Scores a position from its sets and counts (seats MOVER, NEXT, PREV) into
// the score registers.
template <class Counter>
QUILLMERE_INLINE void evaluate_sets(const Cells (&pieces)[PLAYERS], Cells empty, const std::uint8_t (&moves)[PLAYERS],
                                    const std::uint8_t (&piece_counts)[PLAYERS]) {
  if ((moves[MOVER] | moves[NEXT] | moves[PREV]) == 0) {
    score_finished_counts(piece_counts, MOVER);
    return;
  }
  // A piece is enclosed when no neighbour of it is free.
  const Cells enclosed = ~dilate(empty | blocked_cells);
  const std::uint8_t enclosed_count[PLAYERS] = {static_cast<std::uint8_t>(Counter::count(pieces[MOVER] & enclosed)),
                                                static_cast<std::uint8_t>(Counter::count(pieces[NEXT] & enclosed)),
                                                static_cast<std::uint8_t>(Counter::count(pieces[PREV] & enclosed))};
  evaluate_counts(piece_counts, enclosed_count, moves, MOVER);
}

// Scores a position at or beyond the horizon into the score registers.
template <class Counter>
QUILLMERE_INLINE void evaluate(const SearchPosition& s) {
  const Cells pieces[PLAYERS] = {s.pieces[MOVER], s.pieces[NEXT], s.pieces[PREV]};
  const std::uint8_t moves[PLAYERS] = {s.move_count[MOVER], s.move_count[NEXT], s.move_count[PREV]};
  const std::uint8_t piece_counts[PLAYERS] = {s.piece_count[MOVER], s.piece_count[NEXT], s.piece_count[PREV]};
  evaluate_sets<Counter>(pieces, s.empty, moves, piece_counts);
}

// Scores the child after the move (from, to) of the side to move, which lies
// beyond the horizon, without storing it.
template <class Counter>
QUILLMERE_INLINE void evaluate_child(const SearchPosition& s, const Reach& reach, Cell from, Cell to) {
  if (to == MOVE_PASS) {
    SearchPosition child;
    play<Counter>(s, reach, from, to, child);
    evaluate<Counter>(child);
    return;
  }
  const Moved m = apply_move<Counter>(s, reach, from, to);
  const Cells pieces[PLAYERS] = {m.next, m.prev, m.own};
  const std::uint8_t moves[PLAYERS] = {
      static_cast<std::uint8_t>(m.next_jumps + Counter::count(m.next_reach & m.empty)),
      static_cast<std::uint8_t>(m.prev_jumps + Counter::count(m.prev_reach & m.empty)),
      static_cast<std::uint8_t>(m.own_jumps + Counter::count(m.own_reach & m.empty))};
  const std::uint8_t piece_counts[PLAYERS] = {static_cast<std::uint8_t>(m.next_pieces),
                                              static_cast<std::uint8_t>(m.prev_pieces),
                                              static_cast<std::uint8_t>(m.own_pieces)};
  evaluate_sets<Counter>(pieces, m.empty, moves, piece_counts);
}

#undef QUILLMERE_INLINE

}  // namespace quillmere::search_board
