// Making and unmaking moves. A move lives in the global registers move_from /
// move_to: (0, d) a clone onto d, (s, d) a jump from s, (0, MOVE_PASS) a pass.
// make_move records in two capture masks which of the destination's neighbours
// changed hands, and that is all unmake_move needs to restore the position
// exactly: nothing is copied. A search on this position reaches both through
// a 16-entry stack indexed by plies_left (the computer's own search works on
// a position of its own and leaves the stack alone); everyone else who plays
// a move to take it back later keeps it as a PlayedMove.
#pragma once

#include <cstdint>

#include "engine/board.h"

namespace quillmere {

inline constexpr int SEARCH_STACK_SIZE = 16;

extern Cell move_from;
extern Cell move_to;
// Bit k stands for the neighbour move_to + NEIGHBOUR_OFFSETS[k]; "next" and
// "prev" are the players after and before the mover.
extern std::uint8_t capture_mask_next;
extern std::uint8_t capture_mask_prev;

// The search's depth counter, also the index of the stack entry, the
// principal-variation row and the remembered move of a ply.
extern std::int16_t plies_left;

struct SearchStack {
  Cell from[SEARCH_STACK_SIZE];
  Cell to[SEARCH_STACK_SIZE];
  std::uint8_t mask_next[SEARCH_STACK_SIZE];
  std::uint8_t mask_prev[SEARCH_STACK_SIZE];
};
extern SearchStack search_stack;

// A move by itself, as a list or a text holds it.
struct Move {
  Cell from = NO_CELL, to = NO_CELL;
  bool operator==(const Move&) const = default;
};

// A move as it was played: the registers, and the capture masks that
// taking it back needs.
struct PlayedMove {
  Cell from = NO_CELL, to = NO_CELL;
  std::uint8_t mask_next = 0, mask_prev = 0;
};

// Loads the registers with (from, to) and plays the move; returns it with
// its masks.
PlayedMove make_played_move(Cell from, Cell to);
// Loads the registers and masks from the record and takes the move back;
// the registers then hold it, as after unmake_move.
void unmake_played_move(const PlayedMove& move);

void make_move();    // plays the registers' move for side_to_move
void unmake_move();  // takes it back, given the same registers and masks
void search_push();  // make_move, save registers and masks at plies_left, plies_left - 1
void search_pop();   // plies_left + 1, restore registers and masks, unmake_move

inline std::uint8_t next_player(std::uint8_t p) { return p == 2 ? 0 : p + 1; }
inline std::uint8_t previous_player(std::uint8_t p) { return p == 0 ? 2 : p - 1; }

}  // namespace quillmere
