// The search's own position: each player's pieces and the empty cells as
// sets of cells in one 128-bit word, bit i standing for cell FIRST_CELL + i.
// The stride-10 layout keeps an off-board cell between the rows, so shifting
// a set by a neighbour or jump offset and intersecting it with a set of board
// cells never makes a false neighbour. A child position is made from a copy
// of its parent (nothing to take back), with the move counts the search needs
// at every node: clone moves counted afresh from one dilation per player,
// jump moves brought up to date from the cells the move changed. Piece and
// enclosed counts, which only an evaluation reads, are counted at the horizon.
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

struct SearchPosition {
  Cells pieces[PLAYERS];
  Cells empty;                        // CELL_EMPTY cells
  std::uint8_t jump_moves[PLAYERS];   // the jump part of move_count
  std::uint8_t move_count[PLAYERS];
  std::uint8_t side_to_move;

  bool game_over() const { return (move_count[0] | move_count[1] | move_count[2]) == 0; }
};

// Blocked cells never change during a search; a free cell (empty or
// blocked) is what keeps a neighbouring piece from being enclosed.
extern Cells blocked_cells;

// The engine's position as the search sees it, and its blocked cells.
SearchPosition from_engine(const Position& pos);
Cells blocked_in(const Position& pos);

// The counts an evaluation reads, counted in the child position.
struct Standing {
  std::uint8_t pieces[PLAYERS];
  std::uint8_t enclosed[PLAYERS];
};

template <class Counter>
QUILLMERE_INLINE Standing standing_of(const SearchPosition& s) {
  const Cells unenclosed = dilate(s.empty | blocked_cells);
  Standing result;
  for (int p = 0; p < PLAYERS; ++p) {
    result.pieces[p] = static_cast<std::uint8_t>(Counter::count(s.pieces[p]));
    result.enclosed[p] = static_cast<std::uint8_t>(Counter::count(s.pieces[p] & ~unenclosed));
  }
  return result;
}

// The child of `s` after the move (from, to) of its side to move: NO_CELL as
// the source for a clone move, MOVE_PASS as the destination for a pass.
template <class Counter>
QUILLMERE_INLINE void play(const SearchPosition& s, Cell from, Cell to, SearchPosition& child) {
  const std::uint8_t mover = s.side_to_move;
  const std::uint8_t next = next_player(mover), prev = previous_player(mover);
  child.side_to_move = next;
  if (to == MOVE_PASS) {
    for (int p = 0; p < PLAYERS; ++p) {
      child.pieces[p] = s.pieces[p];
      child.jump_moves[p] = s.jump_moves[p];
      child.move_count[p] = s.move_count[p];
    }
    child.empty = s.empty;
    return;
  }
  Cells pieces[PLAYERS] = {s.pieces[0], s.pieces[1], s.pieces[2]};
  Cells empty = s.empty;
  int jumps[PLAYERS] = {s.jump_moves[0], s.jump_moves[1], s.jump_moves[2]};
  // A jump pair is a piece and an empty cell at jump distance; the source
  // empties first, then the destination fills, then the captures change hands.
  if (from != NO_CELL) {
    const Cells around = JUMP_CELLS[from - FIRST_CELL];
    jumps[mover] -= Counter::count(around & empty);
    pieces[mover] &= ~CELL_BIT[from];
    empty |= CELL_BIT[from];
    for (int p = 0; p < PLAYERS; ++p) jumps[p] += Counter::count(around & pieces[p]);
  }
  const int at = to - FIRST_CELL;
  const Cells around = JUMP_CELLS[at];
  for (int p = 0; p < PLAYERS; ++p) jumps[p] -= Counter::count(around & pieces[p]);
  empty &= ~CELL_BIT[to];
  pieces[mover] |= CELL_BIT[to];
  jumps[mover] += Counter::count(around & empty);
  const Cells captured_next = NEIGHBOURS[at] & pieces[next];
  const Cells captured_prev = NEIGHBOURS[at] & pieces[prev];
  for (Cells rest = captured_next | captured_prev; rest != 0; rest &= rest - 1) {
    const int i = lowest_bit(rest);
    const int changing = Counter::count(JUMP_CELLS[i] & empty);
    jumps[mover] += changing;
    jumps[(captured_next >> i) & 1 ? next : prev] -= changing;
  }
  pieces[mover] |= captured_next | captured_prev;
  pieces[next] &= ~captured_next;
  pieces[prev] &= ~captured_prev;

  for (int p = 0; p < PLAYERS; ++p) {
    child.pieces[p] = pieces[p];
    child.jump_moves[p] = static_cast<std::uint8_t>(jumps[p]);
    child.move_count[p] = static_cast<std::uint8_t>(jumps[p] + Counter::count(dilate(pieces[p]) & empty));
  }
  child.empty = empty;
}

// Scores a position at or beyond the horizon into the score registers.
template <class Counter>
QUILLMERE_INLINE void evaluate(const SearchPosition& s) {
  const Standing standing = standing_of<Counter>(s);
  if (s.game_over()) score_finished_counts(standing.pieces, s.side_to_move);
  else evaluate_counts(standing.pieces, standing.enclosed, s.move_count, s.side_to_move);
}

#undef QUILLMERE_INLINE

}  // namespace quillmere::search_board
