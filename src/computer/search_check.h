// A cross-check of the search's own position against the rules engine, for
// the tests: with search_cross_check set, the search also plays every move it
// tries on the engine's position (make_move, unmake_move) and compares the
// child it made, and every score it gave beyond the horizon, with what the
// engine's counters and evaluation say. Each disagreement is counted.
#pragma once

#include <cstdint>

#include "computer/search_board.h"

namespace quillmere {

extern bool search_cross_check;
extern std::uint64_t search_check_failures;

namespace search_check {

// What taking the move back on the engine's position needs.
struct PlayedMove {
  Cell from = NO_CELL, to = NO_CELL;
  std::uint8_t mask_next = 0, mask_prev = 0;
};

PlayedMove play(Cell from, Cell to);
void compare_position(const search_board::SearchPosition& child);
// Against the score registers.
void compare_scores();
void take_back(const PlayedMove& played);

}  // namespace search_check
}  // namespace quillmere
