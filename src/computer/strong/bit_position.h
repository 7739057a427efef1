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

namespace quillmere::strong {

using Bits = std::uint64_t;

inline constexpr int CELLS = 61;
inline constexpr std::uint8_t CLONE = 0xFF;  // the source of a clone move
inline constexpr int MAX_MOVES = 256;        // more than any position holds

struct BitPosition {
  Bits pieces[PLAYERS];
  Bits open;  // playable, neither blocked nor holding a piece
  std::uint64_t key;
  std::uint8_t side;
};

// from is a cell number or CLONE; mover is the player who plays it (the best
// reply search lets either opponent move next).
struct BitMove {
  std::uint8_t from, to, mover;
};

struct BitTables {
  Bits neighbours[CELLS];
  Bits jumps[CELLS];
  Cell cell_of[CELLS];
  std::uint8_t number_of[BOARD_SIZE];  // 0xFF off the board
  std::uint64_t piece_key[PLAYERS][CELLS];
  std::uint64_t side_key[PLAYERS];
};
extern const BitTables bit_tables;

inline int count_bits(Bits b) { return __builtin_popcountll(b); }
inline int lowest_bit(Bits b) { return __builtin_ctzll(b); }
inline Bits bit(int n) { return Bits{1} << n; }

// The rules engine's current position.
BitPosition bit_position_from_engine();

// Cells that a piece of the player could clone onto.
Bits clone_targets(const BitPosition& pos, int player);
bool can_move(const BitPosition& pos, int player);
bool no_one_can_move(const BitPosition& pos);

// Appends the player's moves to the list; returns the new length.
int generate_moves(const BitPosition& pos, int player, BitMove* list, int length);

// child = pos with the move played and next_side to move.
void play_move(const BitPosition& pos, BitMove move, int next_side, BitPosition& child);
// child = pos with a pass: only the side to move changes.
void play_pass(const BitPosition& pos, int next_side, BitPosition& child);

}  // namespace quillmere::strong
