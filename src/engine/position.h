// The position: the board and the counters derived from it, kept exact by the
// three piece operations (and by blocking and unblocking a cell). Each
// operation visits only the changed cell's 6 neighbours and 12 jump cells, so
// the computer player can ask "how many moves", "is this a clone destination",
// "how many pieces, how many enclosed" in constant time and never scans the
// board. The counters are functions of the board alone, whatever order the
// operations came in.
//
// A second path: for speed, the computer's search does not play its moves
// here but on a position of its own, sets of cells with the counts it needs
// (src/computer/search_board.h). Its cross-check mode plays every move here as
// well and compares, so a change to the rules here is a change there too.
#pragma once

#include <cstdint>

#include "engine/board.h"

namespace quillmere {

struct Position {
  std::uint8_t board[BOARD_SIZE];
  // Per player and index (player row of 256 so that a row is a simple offset).
  std::uint8_t adjacent_count[PLAYERS][256];  // pieces of p on the six neighbours
  std::uint8_t jump_count[PLAYERS][256];      // pieces of p on the twelve jump cells
  std::uint8_t empty_neighbours[BOARD_SIZE];  // neighbours holding no piece (blocked counts)
  std::uint8_t move_count[PLAYERS];           // legal moves of p, passes not counted
  std::uint8_t enclosed_count[PLAYERS];       // pieces of p with no free neighbour
  std::uint8_t piece_count[PLAYERS];
  std::uint8_t side_to_move;
};

extern Position position;

// When set, each piece operation ends by redrawing the cell it changed
// through the installed hook. Cleared while the computer searches.
extern std::uint8_t redraw_on_change;

using RedrawHook = void (*)(Cell cell, std::uint8_t content);
void install_redraw_hook(RedrawHook hook);

// Builds the empty hexagon and the six starting pieces. Leaves side_to_move
// alone: it starts the run at 0 and only moves change it.
void set_up_new_game();

void place_piece(std::uint8_t player, Cell x);                     // x empty
void remove_piece(std::uint8_t player, Cell x);                    // x holds player's piece
void convert_piece(std::uint8_t from, std::uint8_t to, Cell x);    // x holds from's piece

// Board editing: a blocked cell holds no piece and ends no move. Only
// move_count changes; empty_neighbours treats a blocked cell as free.
void block_cell(Cell x);    // x empty
void unblock_cell(Cell x);  // x blocked

inline bool holds_piece(std::uint8_t content) { return (content & PIECE_BITS) != 0; }
inline std::uint8_t owner_of(std::uint8_t content) { return (content & PIECE_BITS) - 1; }
inline bool game_over() {
  return (position.move_count[0] | position.move_count[1] | position.move_count[2]) == 0;
}

}  // namespace quillmere
