// The search's own copies of the piece operations and of search_push /
// search_pop: the same effect on the board, every counter, side_to_move, the
// move registers, the capture masks, the search stack and plies_left, but
// inline, without the redraw hook, and with the jump steps' move counting
// done in one sum instead of a look at each of the twelve jump cells.
//
// That sum rests on jump_room: per cell, its jump cells that are on the board
// and not blocked. The empty jump cells of x are then jump_room[x] minus the
// pieces there, which jump_count already counts. Blocked cells change only
// by board editing, never during a search, so prepare_search_moves, called
// at the start of every search, keeps it right.
#pragma once

#include <cstdint>

#include "engine/moves.h"
#include "engine/offset_steps.h"
#include "engine/position.h"

namespace quillmere {

extern std::uint8_t jump_room[BOARD_SIZE];

void prepare_search_moves();

namespace search_moves {

#define QUILLMERE_INLINE inline __attribute__((always_inline))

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

QUILLMERE_INLINE void place(std::uint8_t p, Cell x) {
  Position& pos = position;
  const std::uint8_t empty_jumps = empty_jump_cells(pos, x);
  count_moves_into(pos, x, -1);
  pos.board[x] = p + 1;
  pos.enclosed_count[p] += pos.empty_neighbours[x] == 0;
  ++pos.piece_count[p];
  pos.move_count[p] += empty_jumps;  // the new jumps x -> d

  std::uint8_t* adjacent = pos.adjacent_count[p];
  for_each_offset(NeighbourSteps{}, [&](auto offset) {
    const Cell n = x + offset;
    const std::uint8_t content = pos.board[n];
    if (++adjacent[n] == 1 && content == CELL_EMPTY) ++pos.move_count[p];
    if (--pos.empty_neighbours[n] == 0 && holds_piece(content)) ++pos.enclosed_count[owner_of(content)];
  });
  std::uint8_t* jumps = pos.jump_count[p];
  for_each_offset(JumpSteps{}, [&](auto offset) { ++jumps[x + offset]; });
}

QUILLMERE_INLINE void remove(std::uint8_t p, Cell x) {
  Position& pos = position;
  pos.board[x] = CELL_EMPTY;
  pos.enclosed_count[p] -= pos.empty_neighbours[x] == 0;
  --pos.piece_count[p];
  std::uint8_t* adjacent = pos.adjacent_count[p];
  for_each_offset(NeighbourSteps{}, [&](auto offset) {
    const Cell n = x + offset;
    const std::uint8_t content = pos.board[n];
    if (--adjacent[n] == 0 && content == CELL_EMPTY) --pos.move_count[p];
    if (++pos.empty_neighbours[n] == 1 && holds_piece(content)) --pos.enclosed_count[owner_of(content)];
  });
  std::uint8_t* jumps = pos.jump_count[p];
  for_each_offset(JumpSteps{}, [&](auto offset) { --jumps[x + offset]; });
  pos.move_count[p] -= empty_jump_cells(pos, x);  // the jumps x -> d are gone
  count_moves_into(pos, x, +1);
}

QUILLMERE_INLINE void convert(std::uint8_t a, std::uint8_t b, Cell x) {
  Position& pos = position;
  pos.board[x] = b + 1;
  if (pos.empty_neighbours[x] == 0) {
    --pos.enclosed_count[a];
    ++pos.enclosed_count[b];
  }
  --pos.piece_count[a];
  ++pos.piece_count[b];
  const std::uint8_t empty_jumps = empty_jump_cells(pos, x);  // the jumps x -> d change hands
  pos.move_count[a] -= empty_jumps;
  pos.move_count[b] += empty_jumps;

  std::uint8_t* adjacent_a = pos.adjacent_count[a];
  std::uint8_t* adjacent_b = pos.adjacent_count[b];
  for_each_offset(NeighbourSteps{}, [&](auto offset) {
    const Cell n = x + offset;
    const bool empty = pos.board[n] == CELL_EMPTY;
    if (--adjacent_a[n] == 0 && empty) --pos.move_count[a];
    if (++adjacent_b[n] == 1 && empty) ++pos.move_count[b];
  });
  std::uint8_t* jumps_a = pos.jump_count[a];
  std::uint8_t* jumps_b = pos.jump_count[b];
  for_each_offset(JumpSteps{}, [&](auto offset) {
    --jumps_a[x + offset];
    ++jumps_b[x + offset];
  });
}

// make_move followed by the push of search_push.
QUILLMERE_INLINE void push() {
  Position& pos = position;
  const std::uint8_t mover = pos.side_to_move;
  const std::uint8_t next = next_player(mover);
  const std::uint8_t prev = previous_player(mover);
  const Cell from = move_from, to = move_to;
  std::uint8_t mask_next = 0, mask_prev = 0;
  if (to != MOVE_PASS) {
    if (from != NO_CELL) remove(mover, from);
    place(mover, to);
    // Only the destination's neighbours change hands; the counters say
    // whether there is any to look for.
    if ((pos.adjacent_count[next][to] | pos.adjacent_count[prev][to]) != 0) {
      int k = 0;
      for_each_offset(NeighbourSteps{}, [&](auto offset) {
        const Cell n = to + offset;
        const std::uint8_t content = pos.board[n];
        if (content == next + 1) {
          convert(next, mover, n);
          mask_next |= 1 << k;
        } else if (content == prev + 1) {
          convert(prev, mover, n);
          mask_prev |= 1 << k;
        }
        ++k;
      });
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

// The pop of search_pop followed by unmake_move.
QUILLMERE_INLINE void pop() {
  Position& pos = position;
  const std::int16_t ply = ++plies_left;
  const Cell from = move_from = search_stack.from[ply];
  const Cell to = move_to = search_stack.to[ply];
  const std::uint8_t mask_next = capture_mask_next = search_stack.mask_next[ply];
  const std::uint8_t mask_prev = capture_mask_prev = search_stack.mask_prev[ply];
  const std::uint8_t mover = previous_player(pos.side_to_move);
  pos.side_to_move = mover;
  if (to == MOVE_PASS) return;
  if (from != NO_CELL) place(mover, from);
  remove(mover, to);
  if ((mask_next | mask_prev) == 0) return;
  const std::uint8_t next = next_player(mover);
  const std::uint8_t prev = previous_player(mover);
  int k = 0;
  for_each_offset(NeighbourSteps{}, [&](auto offset) {
    if (mask_next & (1 << k)) convert(mover, next, to + offset);
    else if (mask_prev & (1 << k)) convert(mover, prev, to + offset);
    ++k;
  });
}

#undef QUILLMERE_INLINE

}  // namespace search_moves
}  // namespace quillmere
