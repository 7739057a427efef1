/*
 * Keeps the global position's counters in step with its board. The three piece operations each
 * update only the changed cell's six neighbours and twelve jump cells; block_cell and unblock_cell
 * adjust only the move counts. move_count[p] counts one move for each empty cell that some piece
 * of p touches, plus one for each jump of p into an empty cell, so every operation fixes both
 * parts. set_up_new_game builds the empty hexagon and places the starting pieces through
 * place_piece.
 */
#include "engine/position.h"

#include <cstring>

#include "engine/offset_steps.h"

namespace quillmere {

Position position;
std::uint8_t redraw_on_change;

namespace {

void draw_nothing(Cell, std::uint8_t) {}
// install_redraw_hook replaces a null hook with draw_nothing, so redraw can call the hook without
// checking it.
RedrawHook redraw_hook = draw_nothing;

inline void redraw(Cell x, std::uint8_t content) {
  if (redraw_on_change) redraw_hook(x, content);
}

}  // namespace

void install_redraw_hook(RedrawHook hook) { redraw_hook = hook ? hook : draw_nothing; }

void place_piece(std::uint8_t p, Cell x) {
  Position& pos = position;
  pos.board[x] = p + 1;
  if (pos.empty_neighbours[x] == 0) ++pos.enclosed_count[p];
  for (int q = 0; q < PLAYERS; ++q)
    if (pos.adjacent_count[q][x] != 0) --pos.move_count[q];  // no longer a clone destination
  ++pos.piece_count[p];

  for_each_offset(NeighbourSteps{}, [&](auto offset) {
    const Cell n = x + offset;
    // A clone destination counts once however many of p's pieces touch it, so a move is added only
    // when the count goes from 0 to 1, and only if that neighbour is empty.
    if (++pos.adjacent_count[p][n] == 1 && pos.board[n] == CELL_EMPTY) ++pos.move_count[p];
    // x now holds a piece, so each neighbour loses a free cell; a piece on a neighbour whose count
    // reaches zero becomes enclosed.
    if (--pos.empty_neighbours[n] == 0 && holds_piece(pos.board[n]))
      ++pos.enclosed_count[owner_of(pos.board[n])];
  });
  for_each_offset(JumpSteps{}, [&](auto offset) {
    const Cell d = x + offset;
    ++pos.jump_count[p][d];
    if (pos.board[d] == CELL_EMPTY)
      ++pos.move_count[p];  // the new jump x -> d
    else if (holds_piece(pos.board[d]))
      --pos.move_count[owner_of(pos.board[d])];  // the jump d -> x is gone
  });
  redraw(x, p + 1);
}

void remove_piece(std::uint8_t p, Cell x) {
  Position& pos = position;
  pos.board[x] = CELL_EMPTY;
  if (pos.empty_neighbours[x] == 0) --pos.enclosed_count[p];
  for (int q = 0; q < PLAYERS; ++q)
    if (pos.adjacent_count[q][x] != 0) ++pos.move_count[q];  // a clone destination again
  --pos.piece_count[p];

  for_each_offset(NeighbourSteps{}, [&](auto offset) {
    const Cell n = x + offset;
    if (--pos.adjacent_count[p][n] == 0 && pos.board[n] == CELL_EMPTY) --pos.move_count[p];
    if (++pos.empty_neighbours[n] == 1 && holds_piece(pos.board[n]))
      --pos.enclosed_count[owner_of(pos.board[n])];
  });
  for_each_offset(JumpSteps{}, [&](auto offset) {
    const Cell d = x + offset;
    --pos.jump_count[p][d];
    if (pos.board[d] == CELL_EMPTY)
      --pos.move_count[p];  // the jump x -> d is gone
    else if (holds_piece(pos.board[d]))
      ++pos.move_count[owner_of(pos.board[d])];  // d -> x can be jumped again
  });
  redraw(x, CELL_EMPTY);
}

void convert_piece(std::uint8_t a, std::uint8_t b, Cell x) {
  Position& pos = position;
  pos.board[x] = b + 1;
  // x's neighbours do not change, so an enclosed piece stays enclosed and only its owner changes
  // in the counts.
  if (pos.empty_neighbours[x] == 0) {
    --pos.enclosed_count[a];
    ++pos.enclosed_count[b];
  }
  --pos.piece_count[a];
  ++pos.piece_count[b];

  // The cell stays occupied: empty_neighbours and the moves into x are unchanged.
  for_each_offset(NeighbourSteps{}, [&](auto offset) {
    const Cell n = x + offset;
    if (--pos.adjacent_count[a][n] == 0 && pos.board[n] == CELL_EMPTY) --pos.move_count[a];
    if (++pos.adjacent_count[b][n] == 1 && pos.board[n] == CELL_EMPTY) ++pos.move_count[b];
  });
  for_each_offset(JumpSteps{}, [&](auto offset) {
    const Cell d = x + offset;
    --pos.jump_count[a][d];
    ++pos.jump_count[b][d];
    if (pos.board[d] == CELL_EMPTY) {  // the jump x -> d changes hands
      --pos.move_count[a];
      ++pos.move_count[b];
    }
  });
  redraw(x, b + 1);
}

void block_cell(Cell x) {
  Position& pos = position;
  for (int q = 0; q < PLAYERS; ++q)
    pos.move_count[q] -= pos.jump_count[q][x] + (pos.adjacent_count[q][x] != 0 ? 1 : 0);
  pos.board[x] = CELL_BLOCKED;
}

void unblock_cell(Cell x) {
  Position& pos = position;
  for (int q = 0; q < PLAYERS; ++q)
    pos.move_count[q] += pos.jump_count[q][x] + (pos.adjacent_count[q][x] != 0 ? 1 : 0);
  pos.board[x] = CELL_EMPTY;
}

void set_up_new_game() {
  Position& pos = position;
  std::memset(pos.board, CELL_OFF_BOARD, sizeof pos.board);
  std::memset(pos.empty_neighbours, 0, sizeof pos.empty_neighbours);
  std::memset(pos.adjacent_count, 0, sizeof pos.adjacent_count);
  std::memset(pos.jump_count, 0, sizeof pos.jump_count);

  // The hexagon as six triangles of ten cells around the centre.
  for (int i = 0; i <= 3; ++i) {
    for (int k = 0; k <= i; ++k) {
      for (int cell : {22 + i + 10 * k, 59 - i - 10 * k, 65 - i - 10 * k, 67 + i + 10 * k,
                       73 + i + 10 * k, 110 - i - 10 * k})
        pos.board[cell] = CELL_EMPTY;
    }
  }
  pos.board[CENTRE_CELL] = CELL_EMPTY;

  for (int x = FIRST_CELL; x <= LAST_CELL; ++x) {
    if (pos.board[x] != CELL_EMPTY) continue;
    // Every neighbour of an empty cell gains one free neighbour, off-board cells included;
    // place_piece then lowers these counts as pieces arrive.
    for (int offset : NEIGHBOUR_OFFSETS) ++pos.empty_neighbours[x + offset];
  }
  for (int p = 0; p < PLAYERS; ++p) {
    pos.enclosed_count[p] = 0;
    pos.piece_count[p] = 0;
    pos.move_count[p] = 0;
  }

  // Each player holds two opposite corners.
  place_piece(0, 22);
  place_piece(0, 110);
  place_piece(1, 26);
  place_piece(1, 106);
  place_piece(2, 62);
  place_piece(2, 70);
}

}  // namespace quillmere
