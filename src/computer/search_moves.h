// The search's own copies of the piece operations and of search_push /
// search_pop: the same effect on the board, every counter, side_to_move, the
// move registers, the capture masks, the search stack and plies_left, but
// inline, without the redraw hook, with the jump steps' move counting done in
// one sum instead of a look at each of the twelve jump cells, and with a move
// taken back by copying rather than by the inverse operations (pop_move).
//
// That sum rests on jump_room: per cell, its jump cells that are on the board
// and not blocked. The empty jump cells of x are then jump_room[x] minus the
// pieces there, which jump_count already counts. Blocked cells change only
// by board editing, never during a search, so prepare_search_moves, called
// at the start of every search, keeps it right.
//
// A move to a horizon node is only evaluated and then taken back, and the
// evaluation reads piece, enclosed and move counts alone. Such a move
// (push_to_horizon) leaves jump_count as it was.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/moves.h"
#include "engine/offset_steps.h"
#include "engine/position.h"

namespace quillmere {

extern std::uint8_t jump_room[BOARD_SIZE];

void prepare_search_moves();

namespace search_moves {

#define QUILLMERE_INLINE inline __attribute__((always_inline))

// Whether jump_count is brought up to date. A horizon move leaves it alone;
// the one difference its stale sums make, a jump's vacated source, is passed
// to the operations that read them as `vacated` (0 or 1: whether the source
// of the move is a jump cell of the operation's cell).
enum class JumpCounts { KEPT, LEFT };

inline constexpr int LONGEST_STEP = 44;  // two jumps: -44 .. +44
inline constexpr auto JUMP_STEP_TABLE = [] {
  std::array<bool, 2 * LONGEST_STEP + 1> table{};
  for (int offset : JUMP_OFFSETS) table[offset + LONGEST_STEP] = true;
  return table;
}();
QUILLMERE_INLINE bool is_jump_step(int step) { return JUMP_STEP_TABLE[step + LONGEST_STEP]; }

// Jump cells of x holding CELL_EMPTY.
QUILLMERE_INLINE std::uint8_t empty_jump_cells(const Position& pos, Cell x) {
  return static_cast<std::uint8_t>(jump_room[x] - pos.jump_count[0][x] - pos.jump_count[1][x] -
                                   pos.jump_count[2][x]);
}

// x stops (or starts) being a destination: of a clone for each player that
// touches it, of a jump for each piece at jump distance.
QUILLMERE_INLINE void count_moves_into(Position& pos, Cell x, int sign) {
  for (int q = 0; q < PLAYERS; ++q)
    pos.move_count[q] += sign * (pos.jump_count[q][x] + (pos.adjacent_count[q][x] != 0));
}

template <JumpCounts JUMPS>
QUILLMERE_INLINE void place(std::uint8_t p, Cell x, int vacated) {
  Position& pos = position;
  const std::uint8_t empty_jumps = empty_jump_cells(pos, x) + vacated;
  count_moves_into(pos, x, -1);
  pos.move_count[p] += vacated;  // that source no longer jumps to x
  pos.board[x] = p + 1;
  pos.enclosed_count[p] += pos.empty_neighbours[x] == 0;
  ++pos.piece_count[p];
  pos.move_count[p] += empty_jumps;  // the new jumps x -> d

  // Counted in a local: the counters are bytes like the tables, so a count
  // kept in memory would be stored and loaded again at every step.
  std::uint8_t* adjacent = pos.adjacent_count[p];
  int new_clones = 0;
  for_each_offset(NeighbourSteps{}, [&](auto offset) {
    const int n = x + offset;
    const std::uint8_t content = pos.board[n];
    new_clones += (++adjacent[n] == 1) & (content == CELL_EMPTY);
    if (--pos.empty_neighbours[n] == 0 && holds_piece(content)) ++pos.enclosed_count[owner_of(content)];
  });
  pos.move_count[p] += new_clones;
  if constexpr (JUMPS == JumpCounts::KEPT) {
    std::uint8_t* jumps = pos.jump_count[p];
    for_each_offset(JumpSteps{}, [&](auto offset) { ++jumps[x + offset]; });
  }
}

template <JumpCounts JUMPS>
QUILLMERE_INLINE void remove(std::uint8_t p, Cell x) {
  Position& pos = position;
  pos.board[x] = CELL_EMPTY;
  pos.enclosed_count[p] -= pos.empty_neighbours[x] == 0;
  --pos.piece_count[p];
  std::uint8_t* adjacent = pos.adjacent_count[p];
  int lost_clones = 0;
  for_each_offset(NeighbourSteps{}, [&](auto offset) {
    const int n = x + offset;
    const std::uint8_t content = pos.board[n];
    lost_clones += (--adjacent[n] == 0) & (content == CELL_EMPTY);
    if (++pos.empty_neighbours[n] == 1 && holds_piece(content)) --pos.enclosed_count[owner_of(content)];
  });
  pos.move_count[p] -= lost_clones;
  if constexpr (JUMPS == JumpCounts::KEPT) {
    std::uint8_t* jumps = pos.jump_count[p];
    for_each_offset(JumpSteps{}, [&](auto offset) { --jumps[x + offset]; });
  }
  pos.move_count[p] -= empty_jump_cells(pos, x);  // the jumps x -> d are gone
  count_moves_into(pos, x, +1);
}

template <JumpCounts JUMPS>
QUILLMERE_INLINE void convert(std::uint8_t a, std::uint8_t b, Cell x, int vacated) {
  Position& pos = position;
  pos.board[x] = b + 1;
  if (pos.empty_neighbours[x] == 0) {
    --pos.enclosed_count[a];
    ++pos.enclosed_count[b];
  }
  --pos.piece_count[a];
  ++pos.piece_count[b];
  // The jumps x -> d change hands.
  const std::uint8_t empty_jumps = empty_jump_cells(pos, x) + vacated;
  pos.move_count[a] -= empty_jumps;
  pos.move_count[b] += empty_jumps;

  std::uint8_t* adjacent_a = pos.adjacent_count[a];
  std::uint8_t* adjacent_b = pos.adjacent_count[b];
  int lost_clones = 0, new_clones = 0;
  for_each_offset(NeighbourSteps{}, [&](auto offset) {
    const int n = x + offset;
    const int empty = pos.board[n] == CELL_EMPTY;
    lost_clones += (--adjacent_a[n] == 0) & empty;
    new_clones += (++adjacent_b[n] == 1) & empty;
  });
  pos.move_count[a] -= lost_clones;
  pos.move_count[b] += new_clones;
  if constexpr (JUMPS == JumpCounts::KEPT) {
    std::uint8_t* jumps_a = pos.jump_count[a];
    std::uint8_t* jumps_b = pos.jump_count[b];
    for_each_offset(JumpSteps{}, [&](auto offset) {
      --jumps_a[x + offset];
      ++jumps_b[x + offset];
    });
  }
}

// make_move followed by the push of search_push.
template <JumpCounts JUMPS>
QUILLMERE_INLINE void push_move() {
  Position& pos = position;
  const std::uint8_t mover = pos.side_to_move;
  const std::uint8_t next = next_player(mover);
  const std::uint8_t prev = previous_player(mover);
  const Cell from = move_from, to = move_to;
  constexpr bool STALE = JUMPS == JumpCounts::LEFT;
  std::uint8_t mask_next = 0, mask_prev = 0;
  if (to != MOVE_PASS) {
    if (from != NO_CELL) remove<JUMPS>(mover, from);
    place<JUMPS>(mover, to, STALE && from != NO_CELL);
    // Only the destination's neighbours change hands; the counters say
    // whether there is any to look for.
    if ((pos.adjacent_count[next][to] | pos.adjacent_count[prev][to]) != 0) {
      int bit = 0;
      for_each_offset(NeighbourSteps{}, [&](auto offset) {
        const std::uint8_t content = pos.board[to + offset];
        mask_next |= (content == next + 1) << bit;
        mask_prev |= (content == prev + 1) << bit;
        ++bit;
      });
      for (unsigned captures = mask_next | mask_prev; captures != 0; captures &= captures - 1) {
        const int k = __builtin_ctz(captures);
        const int n = to + NEIGHBOUR_OFFSETS[k];
        const int vacated = STALE && from != NO_CELL && is_jump_step(n - from);
        convert<JUMPS>((mask_next >> k) & 1 ? next : prev, mover, static_cast<Cell>(n), vacated);
      }
    }
  }
  pos.side_to_move = next;
  capture_mask_next = mask_next;
  capture_mask_prev = mask_prev;
  search_stack.from[plies_left] = from;
  search_stack.to[plies_left] = to;
  search_stack.mask_next[plies_left] = mask_next;
  search_stack.mask_prev[plies_left] = mask_prev;
  --plies_left;
}

// A move is taken back by copying back, from the position saved when its
// node was entered, the stretches the move changed: the deeper search in
// between has restored everything else. Copying is cheaper than undoing a
// placement and its captures with the inverse piece operations.
//
// One saved position per ply. A node at ply 0 makes only horizon moves,
// which change neither jump_count nor anything outside board ..
// empty_neighbours and the counters, so it saves only those stretches.
extern Position saved_positions[SEARCH_STACK_SIZE];

QUILLMERE_INLINE void copy_stretch(Position& to, const Position& from, std::size_t begin, std::size_t end) {
  std::memcpy(reinterpret_cast<std::uint8_t*>(&to) + begin, reinterpret_cast<const std::uint8_t*>(&from) + begin,
              end - begin);
}

static_assert(offsetof(Position, board) == 0 &&
                  offsetof(Position, adjacent_count) < offsetof(Position, jump_count) &&
                  offsetof(Position, jump_count) < offsetof(Position, empty_neighbours) &&
                  offsetof(Position, empty_neighbours) < offsetof(Position, move_count),
              "the saved stretches follow the layout of Position");

template <JumpCounts JUMPS>
QUILLMERE_INLINE void save_position(int ply) {
  Position& saved = saved_positions[ply];
  if constexpr (JUMPS == JumpCounts::KEPT) {
    saved = position;
  } else {
    copy_stretch(saved, position, 0, offsetof(Position, jump_count));
    copy_stretch(saved, position, offsetof(Position, empty_neighbours), sizeof(Position));
  }
}

// Copies back SIZE bytes of a saved position from `offset` on, kept between
// `lowest` and the end of the position; bytes that did not change are copied
// back unchanged.
template <std::size_t SIZE>
QUILLMERE_INLINE void restore_stretch(const Position& saved, std::ptrdiff_t offset, std::ptrdiff_t lowest) {
  constexpr std::ptrdiff_t LAST_START = sizeof(Position) - SIZE;
  if (offset > LAST_START) offset = LAST_START;
  if (offset < lowest) offset = lowest;
  std::memcpy(reinterpret_cast<std::uint8_t*>(&position) + offset,
              reinterpret_cast<const std::uint8_t*>(&saved) + offset, SIZE);
}

// search_pop. A move changes cells within two steps of its destination (the
// source of a jump, the captured neighbours), adjacent and empty-neighbour
// counts one step further, jump counts two steps further, and only in the
// rows of the mover and of the players it captured from.
template <JumpCounts JUMPS>
QUILLMERE_INLINE void pop_move() {
  const std::int16_t ply = ++plies_left;
  move_from = search_stack.from[ply];
  const Cell to = move_to = search_stack.to[ply];
  const std::uint8_t mask_next = capture_mask_next = search_stack.mask_next[ply];
  const std::uint8_t mask_prev = capture_mask_prev = search_stack.mask_prev[ply];
  const std::uint8_t mover = previous_player(position.side_to_move);
  if (to == MOVE_PASS) {
    position.side_to_move = mover;
    return;
  }
  constexpr std::ptrdiff_t CELLS = 2 * ROW_STRIDE + 2, COUNTS = 3 * ROW_STRIDE + 3, JUMPS_REACH = 4 * ROW_STRIDE + 4;
  constexpr std::ptrdiff_t BOARD = offsetof(Position, board);
  constexpr std::ptrdiff_t ADJACENT = offsetof(Position, adjacent_count);
  constexpr std::ptrdiff_t JUMP = offsetof(Position, jump_count);
  constexpr std::ptrdiff_t EMPTY = offsetof(Position, empty_neighbours);
  constexpr std::ptrdiff_t ROW = sizeof position.adjacent_count[0];
  constexpr std::size_t TAIL = sizeof(Position) - offsetof(Position, move_count);
  const Position& saved = saved_positions[ply];
  const auto restore_rows = [&](std::uint8_t player) {
    restore_stretch<2 * COUNTS + 14>(saved, ADJACENT + ROW * player + to - COUNTS, BOARD);
    if constexpr (JUMPS == JumpCounts::KEPT)
      restore_stretch<2 * JUMPS_REACH + 8>(saved, JUMP + ROW * player + to - JUMPS_REACH, BOARD);
  };
  restore_stretch<2 * CELLS + 4>(saved, BOARD + to - CELLS, BOARD);
  restore_stretch<2 * COUNTS + 14>(saved, EMPTY + to - COUNTS, EMPTY);
  restore_rows(mover);
  if (mask_next != 0) restore_rows(next_player(mover));
  if (mask_prev != 0) restore_rows(previous_player(mover));
  restore_stretch<TAIL>(saved, sizeof(Position) - TAIL, EMPTY);
}

QUILLMERE_INLINE void push() { push_move<JumpCounts::KEPT>(); }
QUILLMERE_INLINE void pop() { pop_move<JumpCounts::KEPT>(); }
QUILLMERE_INLINE void push_to_horizon() { push_move<JumpCounts::LEFT>(); }
QUILLMERE_INLINE void pop_from_horizon() { pop_move<JumpCounts::LEFT>(); }

#undef QUILLMERE_INLINE

}  // namespace search_moves
}  // namespace quillmere
