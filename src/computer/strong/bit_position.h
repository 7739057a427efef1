// The strong player's own compact position: one 64-bit set of cells per
// player and one of the cells a move can end on, with a hash key kept up to
// date move by move. The 61 playable cells are numbered 0..60 in increasing
// cell order. A move is made on a copy (copy-make), so nothing is undone and
// the search keeps one position per ply. The legal moves are the rules
// engine's: a clone onto an open cell that one of the mover's pieces
// touches, a jump to an open cell two away, and every touching piece of the
// other two players changes to the mover.
#pragma once

#include <cstdint>

#include "engine/board.h"
#include "engine/move_list.h"

namespace quillmere::strong {

// A set of cells by their numbers 0..60.
using NumberSet = std::uint64_t;

inline constexpr int CELLS = 61;
inline constexpr std::uint8_t CLONE = 0xFF;  // the source of a clone move
// The moves of a node: one player's, or both opponents' together in the
// best-reply search.
inline constexpr int NODE_MOVES = 2 * MAX_POSITION_MOVES;

struct BitPosition {
  NumberSet pieces[PLAYERS];
  NumberSet open;  // playable, neither blocked nor holding a piece
  std::uint64_t key;
  std::uint8_t side;
};

// from is a cell number or CLONE; mover is the player who plays it (the best
// reply search lets either opponent move next).
struct BitMove {
  std::uint8_t from, to, mover;
};

struct BitTables {
  NumberSet neighbours[CELLS];
  NumberSet jumps[CELLS];
  Cell cell_of[CELLS];
  std::uint8_t number_of[BOARD_SIZE];  // 0xFF off the board
  std::uint64_t piece_key[PLAYERS][CELLS];
  std::uint64_t side_key[PLAYERS];
};
extern const BitTables bit_tables;

inline int count_bits(NumberSet b) { return __builtin_popcountll(b); }
inline int lowest_number(NumberSet b) { return __builtin_ctzll(b); }
inline NumberSet bit(int n) { return NumberSet{1} << n; }

// The rules engine's current position.
BitPosition bit_position_from_engine();

// Cells that a piece of the player could clone onto.
NumberSet clone_targets(const BitPosition& pos, int player);
bool can_move(const BitPosition& pos, int player);
bool no_one_can_move(const BitPosition& pos);

// Appends the player's moves to the list; returns the new length.
int generate_moves(const BitPosition& pos, int player, BitMove* list, int length);

// child = pos with the move played and next_side to move.
void play_move(const BitPosition& pos, BitMove move, int next_side, BitPosition& child);
// child = pos with a pass: only the side to move changes.
void play_pass(const BitPosition& pos, int next_side, BitPosition& child);

}  // namespace quillmere::strong
